#include "base/json.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "gui/commands/command_table.hpp"

namespace qob::gui {
namespace {

Json get_app_settings(App& app) {
  Json values;
  for (const auto& preference : {kFirstRun, kSkipWelcome, kUsageStatistics}) {
    values[std::string(preference.key)] = app.app_settings.get(preference);
  }
  return values;
}

Result<void> save_app_settings(App& app, bool first_run, bool skip_welcome, bool usage_statistics) {
  app.app_settings.set(kFirstRun, first_run);
  app.app_settings.set(kSkipWelcome, skip_welcome);
  app.app_settings.set(kUsageStatistics, usage_statistics);
  const auto saved = app.app_settings.save().map_error(context("Failed to save store"));
  if (saved) {
    log::info("App settings {}: first_run={}, skip_welcome={}, usage_statistics={}",
              app.app_settings.is_saved_to_file() ? "saved" : "kept for this run", first_run, skip_welcome,
              usage_statistics);
  } else {
    log::error(saved.error().message);
  }
  return saved;
}

void change_locale(const std::string& locale) {
  set_locale(locale);
  log::info("Set locale to: {}", locale);
}

}  // namespace

DesktopCommands preference_commands() {
  return {
      quick_command("get_app_settings", get_app_settings),
      long_command("save_app_settings", save_app_settings, {"firstRun", "skipWelcome", "usageStatistics"}),
      quick_command("set_locale", change_locale, {"locale"}),
  };
}

}  // namespace qob::gui
