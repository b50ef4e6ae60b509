#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "gui/events.hpp"

// What the lines of the installer child mean to the page. The child always speaks English.
namespace qob::gui {

/// What the lines so far have told.
struct InstallerOutputState {
  /// Those that the child was asked to install.
  Strings versions;
  std::optional<std::string> current_version;
  std::uint32_t last_percentage = 5;
  InstallationStage last_stage = InstallationStage::Checking;
  bool tools_listed = false;
  std::uint32_t tools_total = 0;
  std::uint32_t tools_done = 0;
  /// Why the child failed, as its last words say, in the page's language where they are the catalogue's.
  std::optional<std::string> failure;
};

/// The events of one line, in the order in which to send them.
struct InstallerStep {
  std::optional<InstallationPlanPayload> plan;
  InstallationProgressPayload progress;
};

/// Absent for a line without a marker, which leaves `state` as it is, but for the child's last words.
std::optional<InstallerStep> parse_installer_output_line(std::string_view line, InstallerOutputState& state);

struct InstallerLogLine {
  MessageLevel level = MessageLevel::Info;
  std::string text;

  bool operator==(const InstallerLogLine&) const = default;
};

/// How a line of either stream shows in the page's log; absent for one that is only for debugging.
std::optional<InstallerLogLine> log_line_of_output(std::string_view line);
/// A log record keeps its level; any other line is an error.
std::optional<InstallerLogLine> log_line_of_errors(std::string_view line);

}  // namespace qob::gui
