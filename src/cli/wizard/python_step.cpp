#include "cli/wizard/python_step.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/terminal/spinner.hpp"
#include "cli/wizard/questions/question_rule.hpp"
#include "system/prerequisites/install.hpp"
#include "system/python/sanity_checks.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::cli {
namespace {

void note_python_failure(std::string_view message) {
  note_failure(TelemetryErrorKind::Python, FailureClass::Environment, FailureStage::Python, message);
}

Result<void> run_python_sanity_check(const std::optional<std::string>& interpreter) {
  int failures = 0;
  for (const auto& result : run_python_sanity_checks(interpreter)) {
    const auto verdict =
        fmt::format("[{}] {}", result.passed ? "PASS" : "FAIL", translate(sanity_check_key(result.check)));
    log::debug("{}: {}", verdict, result.message);
    print_line("  " + verdict);
    if (!result.passed) {
      print_line("         Hint: " + translate(sanity_hint_key(result.check)));
      ++failures;
    }
  }
  if (failures > 0) {
    note_python_failure(fmt::format("python sanity check failed ({} checks)", failures));
    return fail(translate("python.sanitycheck.fail"));
  }
  log::debug(translate("debug.python_sanity_check"));
  return {};
}

Result<bool> may_install_python(const Settings& settings) {
  if (settings.install_all_prerequisites == true) {
    log::info(translate("python.sanitycheck.fail_but_will_install"));
    return true;
  }
  if (!is_interactive(settings)) {
    log::info(translate("python.sanitycheck.fail"));
    return false;
  }
  return generic_confirm("python.install.prompt", false);
}

/// Absent outside Windows, where a package manager has put it on PATH.
Result<std::optional<std::string>> new_interpreter(const Path& tools_directory) {
  if (!on_windows()) {
    return std::nullopt;
  }
  const Path interpreter = tools_directory / "python" / "python.exe";
  if (!is_valid_utf8(interpreter.text())) {
    return fail(translate("error.path_to_string"));
  }
  log::debug(translate("debug.using_python", {{"path", interpreter}}));
  return interpreter.text();
}

Result<void> install_and_check_python(const Settings& settings, const Path& tools_directory) {
  QOB_CHECK(install_windows_prerequisites({settings.python_version_override.value_or("python313")}, tools_directory));
  QOB_TRY(const auto interpreter, new_interpreter(tools_directory));
  if (const auto checked = run_with_spinner([&] { return run_python_sanity_check(interpreter); }); !checked) {
    note_python_failure("python sanity check still failed after installing python");
    return fail("{} {}", translate("python.install.failure"), checked.error());
  }
  log::info(translate("python.install.success"));
  return {};
}

}  // namespace

Result<void> check_and_install_python(const Settings& settings, const Path& tools_directory) {
  log::info(translate("python.sanitycheck.info"));
  const auto check = [] { return run_python_sanity_check(std::nullopt); };
  if (is_interactive(settings) ? run_with_spinner(check) : check()) {
    log::info(translate("python.sanitycheck.ok"));
    return {};
  }
  QOB_TRY(const bool allowed, may_install_python(settings));
  if (!allowed) {
    note_python_failure("user declined the python install");
    return fail(translate("python.install.refuse"));
  }
  return install_and_check_python(settings, tools_directory);
}

}  // namespace qob::cli
