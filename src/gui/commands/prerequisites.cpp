#include "gui/commands/prerequisites.hpp"

#include <future>
#include <memory>

#include "base/json.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/events.hpp"
#include "host/detached_work.hpp"
#include "system/prerequisites/check.hpp"
#include "system/prerequisites/install.hpp"
#include "system/python/sanity_checks.hpp"

namespace qob::gui {
namespace {

struct BackgroundInstall {
  std::string_view event;
  std::string_view failure_key;
};

constexpr BackgroundInstall kPrerequisites = {"prerequisites-install-complete",
                                              "gui.system_dependencies.error_installing_prerequisites"};
constexpr BackgroundInstall kPython = {"python-install-complete", "gui.system_dependencies.error_installing_python"};

/// To the page and to the log file, as a warning or an error.
void report_problem(App& app, MessageLevel level, const std::string& message) {
  emit_log_message(app, level, message);
  log::write(level == MessageLevel::Error ? log::Level::Error : log::Level::Warn, message);
}

/// Why a check cannot verify is reported at `level`.
PrerequisitesCheckResult run_prerequisites_check(App& app, MessageLevel level) {
  const auto check = check_prerequisites_with_result();
  if (!check) {
    report_problem(app, level, translate("gui.system_dependencies.verification_error", {{"error", check.error()}}));
    return {.can_verify = false};
  }
  if (check->shell_failed) {
    report_problem(app, level, translate("gui.system_dependencies.shell_verification_failed"));
  }
  return *check;
}

/// A relative setting lies under the directory of a version, but Git and Python serve all versions.
Path shared_tools_directory(const Settings& settings) {
  const Path chosen = settings.tool_install_folder_name.value_or("");
  return chosen.is_absolute() ? chosen : Path(Settings::defaults().tool_install_folder_name.value());
}

std::future<void> start_install(App& app, BackgroundInstall install, const Strings& packages) {
  const auto tools_directory = shared_tools_directory(app.state.clone_settings());
  std::packaged_task<void()> task([&app, install, packages, tools_directory] {
    const auto outcome = install_windows_prerequisites(packages, tools_directory);
    Json completion = {{"success", outcome.has_value()}};
    if (!outcome) {
      report_problem(app, MessageLevel::Error, translate(install.failure_key, {{"error", outcome.error()}}));
      completion["error"] = outcome.error().message;
    }
    emit_event(app, install.event, completion);
  });
  auto end = task.get_future();
  run_detached([task = std::make_shared<std::packaged_task<void()>>(std::move(task))] { (*task)(); });
  return end;
}

Strings check_prerequisites(App& app) {
  return run_prerequisites_check(app, MessageLevel::Warning).missing;
}

Json check_prerequisites_detailed(App& app) {
  const auto check = run_prerequisites_check(app, MessageLevel::Warning);
  return {{"all_ok", check.can_verify && check.missing.empty()},
          {"missing", check.missing},
          {"can_verify", check.can_verify},
          {"shell_failed", check.shell_failed}};
}

bool install_prerequisites(App& app) {
  return start_prerequisites_install(app).has_value();
}

Json python_sanity_check(App& app, const std::optional<std::string>& python) {
  auto entries = Json::array();
  for (const auto& entry : check_python(app, python)) {
    entries.push_back({{"display_name", entry.display_name}, {"passed", entry.passed}, {"hint", entry.hint}});
  }
  return entries;
}

bool python_install(App& app) {
  start_python_install(app);
  return true;
}

}  // namespace

std::vector<SanityCheckEntry> check_python(App& app, const std::optional<std::string>& python) {
  std::vector<SanityCheckEntry> entries;
  for (const auto& result : run_python_sanity_checks(python)) {
    SanityCheckEntry entry = {.display_name = translate(sanity_check_key(result.check)), .passed = result.passed};
    if (!result.passed) {
      entry.hint = translate(sanity_hint_key(result.check));
      log::warn("[FAIL] {}: {}", entry.display_name, result.message);
      emit_log_message(app, MessageLevel::Warning, fmt::format("{} — {}", entry.display_name, *entry.hint));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::future<void>> start_prerequisites_install(App& app) {
  const auto check = run_prerequisites_check(app, MessageLevel::Error);
  if (!check.can_verify) {
    return std::nullopt;
  }
  return start_install(app, kPrerequisites, check.missing);
}

std::future<void> start_python_install(App& app) {
  const auto standard = Settings::defaults().python_version_override.value();
  return start_install(app, kPython, {app.state.clone_settings().python_version_override.value_or(standard)});
}

DesktopCommands prerequisite_commands() {
  return {
      quick_command("check_prerequisites", check_prerequisites),
      quick_command("check_prerequisites_detailed", check_prerequisites_detailed),
      quick_command("install_prerequisites", install_prerequisites),
      quick_command("python_sanity_check", python_sanity_check, {"python"}),
      quick_command("python_install", python_install),
  };
}

}  // namespace qob::gui
