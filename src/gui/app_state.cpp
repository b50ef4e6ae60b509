/*
 * Keeps the commands' shared settings: changes are applied in place, and a reset keeps the
 * starting path of the installations file.
 */
#include "gui/app_state.hpp"

#include "base/log.hpp"
#include "settings/debug_form.hpp"

namespace qob::gui {

// The path is copied before `settings` is moved from, because initial_json_path_ is declared
// before settings_.
AppState::AppState(Settings settings)
    : initial_json_path_(settings.qev_orvik_json_path), settings_(std::move(settings)) {}

void AppState::update_settings(const std::function<void(Settings&)>& change) {
  // Returns a copy, so that formatting and logging do not need the guarded value.
  const auto changed = settings_.with([&](Settings& settings) {
    change(settings);
    return settings;
  });
  log::debug("Settings after update: {}", debug_form(changed));
}

void AppState::reset_settings() {
  auto defaults = Settings::defaults();
  defaults.qev_orvik_json_path = initial_json_path_;
  settings_.set(std::move(defaults));
}

}  // namespace qob::gui
