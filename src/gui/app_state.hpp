#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/guarded.hpp"
#include "net/mirror_latency.hpp"
#include "settings/settings.hpp"
#include "telemetry/install_session.hpp"

namespace qob::gui {

enum class MirrorKind { Orvik, Tools, PyPi };

/// Absent until the page has had the mirrors measured.
using LatencyCache = Guarded<std::optional<std::vector<MirrorLatencyEntry>>>;

/// What the commands share. Each part has a lock of its own, and no access fails.
class AppState {
 public:
  explicit AppState(Settings settings);

  [[nodiscard]] Settings clone_settings() const { return settings_.get(); }
  /// Every reader waits while `change` runs, so it must do no file work.
  void update_settings(const std::function<void(Settings&)>& change);
  /// Back to the defaults, except for the place of the installations file with which the application was started.
  void reset_settings();

  LatencyCache& mirror_latency_entries(MirrorKind kind) { return latencies_.at(static_cast<std::size_t>(kind)); }

  /// Set by the installation commands; it lasts as long as an installer child runs.
  std::atomic<bool> is_installing = false;
  /// A one-click online set-up is running.
  std::atomic<bool> is_simple_installation = false;

  /// These two belong to gui/install_session.hpp.
  std::atomic<bool> installation_command_runs = false;
  Guarded<std::optional<InstallSession>> install_session;

 private:
  const std::optional<std::string> initial_json_path_;
  Guarded<Settings> settings_;
  std::array<LatencyCache, 3> latencies_;
};

}  // namespace qob::gui
