#include "gui/app_settings.hpp"

#include "base/json.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "host/backup.hpp"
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

bool AppSettingsStore::open(const Path& file) {
  auto stored = read_file(file).and_then(parse_json);
  if (stored && !stored->is_object()) {
    stored = fail("the file holds no JSON object");
  }
  const std::scoped_lock lock(mutex_);
  file_ = file;
  saved_to_file_ = !lies_in_another_users_home(file);
  *values_ = stored ? *stored : Json::object();
  damage_.reset();
  if (!stored && stored.error().kind != ErrorKind::NotFound) {
    damage_ = stored.error();
  }
  return !damage_;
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
  if (!saved_to_file_) {
    return {};
  }
  QOB_CHECK(create_directories(file_.parent()));
  QOB_CHECK(keep_damaged_file());
  return replace_file(file_, to_pretty_json(*values_));
}

bool AppSettingsStore::is_saved_to_file() const {
  const std::scoped_lock lock(mutex_);
  return saved_to_file_;
}

bool AppSettingsStore::usage_statistics_allowed() const {
  {
    const std::scoped_lock lock(mutex_);
    if (damage_) {
      return false;  // It may hold a refusal.
    }
  }
  return get(kUsageStatistics) == Json(true);
}

Result<void> AppSettingsStore::keep_damaged_file() {
  if (!damage_ || !exists(file_)) {
    return {};
  }
  QOB_TRY(const Path backup, back_up_file(file_));
  log::warn(
      translate("backup.damaged_file_kept", {{"file", file_.text()}, {"backup", backup.text()}, {"error", *damage_}}));
  damage_.reset();
  return {};
}

}  // namespace qob::gui
