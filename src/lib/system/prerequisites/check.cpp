#include "system/prerequisites/check.hpp"

#include "base/log.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"

namespace qob {
namespace {

constexpr std::string_view kCanary = "ORVIK_SHELL_CANARY_OK";

Result<void> verify_powershell() {
  const auto run = CommandExecutor::run_script(fmt::format("Write-Output '{}'", kCanary));
  if (!run) {
    return fail(
        "Unable to execute PowerShell to verify prerequisites: {}. Make sure PowerShell (powershell.exe or pwsh.exe) "
        "is installed and accessible.",
        run.error());
  }
  if (!run->success() || !contains(run->output, kCanary)) {
    return fail(
        "Unable to execute PowerShell to verify prerequisites: command ran but produced unexpected output (stdout: {}, "
        "stderr: {}). PowerShell may be restricted (e.g. by execution policy or group policy).",
        to_valid_utf8(run->output), to_valid_utf8(run->errors));
  }
  log::debug("PowerShell execution verified successfully");
  return {};
}

bool powershell_finds(const std::string& name) {
  const auto run = CommandExecutor::run_script(fmt::format(
      "where.exe {0} 2>$null; if ($LASTEXITCODE -ne 0) {{ Get-Command {0} -ErrorAction SilentlyContinue }}", name));
  if (!run) {
    return false;
  }
  const std::string shown = fmt::format("exit code {}, stdout {}, stderr {}", run->status,
                                        debug_text(to_valid_utf8(run->output)), debug_text(to_valid_utf8(run->errors)));
  if (!run->success() || trim(run->output).empty()) {
    log::debug("check for {} failed: {}", name, shown);
    return false;
  }
  log::debug("{} is already installed: {}", name, shown);
  return true;
}

Result<Strings> check_prerequisites_with_powershell(Strings names) {
  QOB_CHECK(verify_powershell());
  std::erase_if(names, powershell_finds);
  return names;
}

Result<Strings> find_missing(Strings names) {
  log::debug("will be checking for : {}", debug_list(names));
  if (on_windows()) {
    return check_prerequisites_with_powershell(std::move(names));
  }
  std::erase_if(names, [](const std::string& name) { return !find_programs(name).empty(); });
  return names;
}

}  // namespace

Strings get_required_prerequisites() {
  return {"git"};
}

Result<PrerequisitesCheckResult> check_prerequisites_with_result() {
  log::debug("Checking for prerequisites with detailed result...");
  const auto missing = find_missing(get_required_prerequisites());
  if (missing) {
    return PrerequisitesCheckResult{.missing = *missing};
  }
  log::debug("Prerequisites check encountered an error: {}", missing.error());
  if (verify_shell_execution()) {
    return fail(missing.error());
  }
  log::debug("Shell execution verification also failed");
  return PrerequisitesCheckResult{.can_verify = false, .shell_failed = true};
}

Result<Strings> check_qemu_prerequisites() {
  log::debug("Checking for QEMU prerequisites...");
  return find_missing({});
}

bool verify_shell_execution() {
  const auto run =
      on_windows() ? execute_command("cmd", {"/c", "echo", "test"}) : execute_command("sh", {"-c", "echo test"});
  if (!run) {
    log::debug("Shell execution verification failed with error: {}", run.error());
    return false;
  }
  log::debug(run->success() ? "Shell execution verification succeeded"
                            : "Shell execution verification failed with non-zero exit code");
  return run->success();
}

}  // namespace qob
