#include "gui/app_settings.hpp"

#include "base/json.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob::gui {

Result<Path> app_settings_path() {
  const auto folder = config_directory();
  if (!folder) {
    return fail("Failed to get config directory");
  }
  return *folder / "qob" / "qob.json";
}

AppSettingsStore::AppSettingsStore() : values_(std::make_unique<Json>(Json::object())) {}

AppSettingsStore::~AppSettingsStore() = default;

void AppSettingsStore::open(const Path& file) {
  const auto stored = read_file(file).and_then(parse_json);
  const std::scoped_lock lock(mutex_);
  file_ = file;
  *values_ = stored && stored->is_object() ? *stored : Json::object();
}

Json AppSettingsStore::get(const Preference& preference) const {
  const std::scoped_lock lock(mutex_);
  return values_->value(std::string(preference.key), Json(preference.initial));
}

void AppSettingsStore::set(const Preference& preference, bool value) {
  const std::scoped_lock lock(mutex_);
  (*values_)[std::string(preference.key)] = value;
}

Result<void> AppSettingsStore::save() {
  const std::scoped_lock lock(mutex_);
  QOB_CHECK(create_directories(file_.parent()));
  return replace_file(file_, to_pretty_json(*values_));
}

bool AppSettingsStore::usage_statistics_allowed() const {
  return get(kUsageStatistics) == Json(true);
}

}  // namespace qob::gui
