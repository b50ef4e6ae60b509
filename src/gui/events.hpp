#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "gui/app.hpp"

// What the page is told while work goes on. Any thread may send; nothing waits, fails or reaches the log file.
namespace qob::gui {

enum class MessageLevel { Info, Warning, Error, Success, Debug };

/// `Complete` and `Error` end a run.
enum class InstallationStage { Checking, Prerequisites, Download, Extract, Tools, Python, Configure, Complete, Error };

struct InstallationProgressPayload {
  InstallationStage stage = InstallationStage::Checking;
  /// Of the whole run.
  std::uint32_t percentage = 0;
  std::string message;
  std::optional<std::string> detail;
  /// The framework version that the message concerns.
  std::optional<std::string> version;
};

struct InstallationPlanPayload {
  /// In the order of their installation.
  Strings versions;
  /// Absent until the first one has begun.
  std::optional<std::uint64_t> current_version_index;
};

void emit_event(App& app, std::string_view name, const nlohmann::ordered_json& payload);

/// "log-message": a line for the log that the page shows.
void emit_log_message(App& app, MessageLevel level, std::string_view message);

/// "installation-progress".
void emit_installation_progress(App& app, const InstallationProgressPayload& progress);

/// "installation-plan".
void emit_installation_plan(App& app, const InstallationPlanPayload& plan);

}  // namespace qob::gui
