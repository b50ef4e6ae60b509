#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "gui/events.hpp"
#include "host/path.hpp"
#include "settings/settings.hpp"
#include "telemetry/vocabulary.hpp"

// How every road of an installation tells the page, and the telemetry, what happens.
namespace qob::gui {

using Stage = InstallationStage;

class Reporter {
 public:
  /// Every progress event carries `version`.
  explicit Reporter(App& app, std::optional<std::string> version = std::nullopt)
      : app_(app), version_(std::move(version)) {}

  [[nodiscard]] Reporter about(std::string version) const { return Reporter(app_, std::move(version)); }

  void progress(Stage stage, std::uint32_t percentage, std::string message,
                std::optional<std::string> detail = std::nullopt) const;
  /// The event after which the page shows the run as failed.
  void failure(std::string message, std::string detail) const;
  /// Shows what this thread waits for as the activity, where its last progress left the bar, which it does not take
  /// the place of: the work goes on from there.
  void waiting(std::string message) const;
  /// Shows this thread's last progress again, as its work goes on after a wait.
  void resumed() const;

  /// These three add a line to the page's log.
  void info(std::string_view line) const;
  void success(std::string_view line) const;
  void error(std::string_view line) const;

 private:
  App& app_;
  std::optional<std::string> version_;
};

/// What the telemetry puts a failure down to.
struct Blame {
  TelemetryErrorKind kind;
  FailureClass failure_class;
};

inline constexpr Blame kBlameFiles = {TelemetryErrorKind::Filesystem, FailureClass::Installer};
inline constexpr Blame kBlameNetwork = {TelemetryErrorKind::Network, FailureClass::Environment};

/// `note_failure` with `usual`, unless `cause` shows a full disk or a missing permission.
void note_failure_of(const Error& cause, Blame usual, FailureStage stage, std::string_view message);

/// Reports that nothing can be installed at `path`, and returns the reply.
Error refuse_installation_path(const Reporter& report, const Path& path);

/// Refuses, as `refuse_installation_path` does, a base path that already holds a folder of one of the versions: an
/// installation there would take the place of the installed one and of its entry, with the name that the user gave it.
Result<void> check_installation_path(const Reporter& report, const Settings& settings);

}  // namespace qob::gui
