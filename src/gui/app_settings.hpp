#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob::gui {

/// A preference of the desktop face, with the value that it has until one is stored.
struct Preference {
  std::string_view key;
  bool initial;
};

inline constexpr Preference kFirstRun = {"first_run", true};
inline constexpr Preference kSkipWelcome = {"skip_welcome", false};
inline constexpr Preference kUsageStatistics = {"usage_statistics", true};

/// The file of the store, in the user's configuration folder.
Result<Path> app_settings_path();

/// The preferences, read once and then kept in memory. Keys that it does not know survive a save. A file in another
/// user's home is read but never written, since what this process wrote there would be its user's and keep the owner
/// out of their own settings: its values then hold for this process only.
class AppSettingsStore {
 public:
  AppSettingsStore();
  ~AppSettingsStore();

  /// A missing file gives an empty store. One that cannot be read or holds no JSON object is damaged: the store then
  /// holds nothing, the file stays as it is, and open returns false.
  bool open(const Path& file);

  /// The stored value, whatever its type.
  [[nodiscard]] nlohmann::ordered_json get(const Preference& preference) const;
  /// Holds for this process even if it cannot be saved.
  void set(const Preference& preference, bool value);
  /// Replaces the file, and creates its folder when that is missing. A damaged file is first kept as a backup.
  Result<void> save();
  /// Whether `save` reaches the file.
  [[nodiscard]] bool is_saved_to_file() const;

  /// A stored value that is no boolean counts as a refusal, and so does a damaged file.
  [[nodiscard]] bool usage_statistics_allowed() const;

 private:
  Result<void> keep_damaged_file();

  mutable std::mutex mutex_;
  Path file_;
  bool saved_to_file_ = true;
  std::unique_ptr<nlohmann::ordered_json> values_;
  /// Why the file could not be read, until a save has kept it.
  std::optional<Error> damage_;
};

}  // namespace qob::gui
