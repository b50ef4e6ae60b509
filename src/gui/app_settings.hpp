#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <mutex>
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

/// The preferences, read once and then kept in memory. Keys that it does not know survive a save.
class AppSettingsStore {
 public:
  AppSettingsStore();
  ~AppSettingsStore();

  /// A file that is missing or holds no JSON object gives an empty store, and is left as it is until the next save.
  void open(const Path& file);

  /// The stored value, whatever its type.
  [[nodiscard]] nlohmann::ordered_json get(const Preference& preference) const;
  /// Holds for this process even if it cannot be saved.
  void set(const Preference& preference, bool value);
  /// Replaces the file, and creates its folder when that is missing.
  Result<void> save();

  /// A stored value that is no boolean counts as a refusal.
  [[nodiscard]] bool usage_statistics_allowed() const;

 private:
  mutable std::mutex mutex_;
  Path file_;
  std::unique_ptr<nlohmann::ordered_json> values_;
};

}  // namespace qob::gui
