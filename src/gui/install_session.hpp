#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "gui/app.hpp"
#include "telemetry/install_session.hpp"

// One installation runs at a time, and exactly one party reports its outcome: this process or the installer child.
namespace qob::gui {

/// Runs the body of an installation command within a session, and reports its outcome unless the body released the
/// session. Fails without running it while another body or an installer child is at work.
Result<std::string> run_in_install_session(App& app, TelemetryMode mode,
                                           const std::function<Result<std::string>()>& body);

/// The session of the running installation command; absent when the user sends no usage statistics.
std::optional<InstallSession> current_install_session(const App& app);

/// Leaves the outcome to the installer child that has just been started.
void release_install_session(App& app);

/// At exit: reports a session that is still open as failed.
void abandon_install_session(App& app);

}  // namespace qob::gui
