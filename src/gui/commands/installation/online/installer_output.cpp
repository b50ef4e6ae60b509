/*
 * Reads the text that the installer's child prints and turns it into progress steps and log lines.
 * A line goes through matchers in a fixed order, and the first that knows it gives the step; a
 * line that none knows gives no step. `InstallerOutputState` carries what one line leaves for the
 * next: the version, the last stage and percentage, and the count of tools. The markers must agree
 * with the wording that the child prints, or the bar stands still.
 */
#include "gui/commands/installation/online/installer_output.hpp"

#include <algorithm>
#include <initializer_list>

#include "base/translate.hpp"
#include "gui/commands/installation/claim_texts.hpp"

namespace qob::gui {
namespace {

using Stage = InstallationStage;

// The tools take the bar from 65 to 85; Python follows at 90.
constexpr std::uint32_t kToolsStart = 65;
constexpr std::uint32_t kToolsSpan = 20;
constexpr std::string_view kFieldSeparator = " - ";
constexpr std::string_view kLastWords = "Error executing CLI: ";

bool holds_any(std::string_view line, std::initializer_list<std::string_view> markers) {
  return std::ranges::any_of(markers, [&](std::string_view marker) { return contains(line, marker); });
}

std::optional<std::string_view> text_after(std::string_view line, std::string_view marker) {
  const auto pieces = split_once(line, marker);
  return pieces ? std::optional(pieces->second) : std::nullopt;
}

std::optional<std::string_view> text_between(std::string_view line, std::string_view open, std::string_view close) {
  // A missing `open` leaves an empty text, in which `close` is not found either, so both must be
  // there.
  const auto pieces = split_once(text_after(line, open).value_or(""), close);
  return pieces ? std::optional(pieces->first) : std::nullopt;
}

/// What the child says of another run that it waits for or is refused by, in the page's language: the child reads
/// the catalogue in English.
std::optional<std::string> claim_text_in_page_language(std::string_view message) {
  const auto claim = claim_text_of(message, "en");
  return claim ? std::optional(translate(claim->key, claim->values)) : std::nullopt;
}

InstallerStep step(Stage stage, std::uint32_t percentage, std::string message, std::string detail) {
  // Leaves `plan` and `version` unset: the plan is added by the steps that turn to a version, the
  // version by `parse_installer_output_line`.
  return {.progress = {stage, percentage, std::move(message), std::move(detail)}};
}

std::optional<InstallationPlanPayload> turn_to_version(std::string_view version, InstallerOutputState& state) {
  // Kept even for a version that is not in the list, which only goes without a plan. In a list of
  // two, the second gives index 1.
  state.current_version = version;
  const auto found = std::ranges::find(state.versions, version);
  if (found == state.versions.end()) {
    return std::nullopt;
  }
  return InstallationPlanPayload{state.versions, static_cast<std::uint64_t>(found - state.versions.begin())};
}

InstallerStep begin_version(std::string_view quoted, InstallerOutputState& state) {
  // The line shows the version in brackets and quotes: from ["v1"] the caller passes "v1", and
  // this leaves v1.
  const std::string version(trim(replace_all(quoted, "\"", "")));
  auto begun = step(Stage::Download, 10, translate("gui.installation.starting_version", {{"version", version}}),
                    translate("gui.installation.preparing_download"));
  begun.plan = turn_to_version(version, state);
  return begun;
}

std::optional<InstallerStep> step_before_tools(std::string_view line, InstallerOutputState& state) {
  if (const auto version = text_between(line, "[", "]"); version && contains(line, "Selected orvik version:")) {
    return begin_version(*version, state);
  }
  if (contains(line, "Checking for prerequisites")) {
    return step(Stage::Prerequisites, 8, translate("gui.installation.checking_prerequisites"),
                translate("gui.installation.verifying_requirements"));
  }
  if (holds_any(line, {"Python sanity check", "Running python sanity check"})) {
    return step(Stage::Prerequisites, 12, translate("gui.installation.verifying_python"),
                translate("gui.installation.checking_python"));
  }
  if (holds_any(line, {"Cloning QEV-ORVIK", "git clone"})) {
    return step(Stage::Download, 15, translate("gui.installation.downloading_repository"),
                translate("gui.installation.cloning_main"));
  }
  if (holds_any(line, {"Updating submodule", "submodule update", "Submodule complete:"})) {
    // The number of submodules is not known here, so each such line adds 2 to the last percentage:
    // 15, 17, 19 and so on. The cap turns 64 + 2 into 65, where the tools start.
    return step(Stage::Download, std::min(state.last_percentage + 2, kToolsStart),
                translate("gui.installation.downloading_submodules"),
                translate("gui.installation.processing_submodules"));
  }
  return std::nullopt;
}

InstallerStep begin_tools(std::uint32_t count, InstallerOutputState& state) {
  state.tools_listed = true;
  state.tools_total = count;
  // A new list starts the count afresh, or the tools of the version before would count towards
  // this one.
  state.tools_done = 0;
  return step(Stage::Tools, kToolsStart, translate("gui.installation.installing_tools", {{"count", count}}),
              translate("gui.installation.preparing_tools"));
}

std::optional<InstallerStep> step_of_tool_list(std::string_view line, InstallerOutputState& state) {
  if (const auto names = text_between(line, "[", "]"); names && contains(line, "Downloading tools:")) {
    // The names are parted by commas, so "a, b, c" counts as 3 tools.
    return begin_tools(static_cast<std::uint32_t>(split(*names, ",").size()), state);
  }
  constexpr std::string_view kBeforeVersion = " tools based on user selection for ";
  const auto count = parse_number<std::uint32_t>(text_between(line, "Filtered to ", kBeforeVersion).value_or(""));
  if (!count) {
    return std::nullopt;
  }
  auto begun = begin_tools(*count, state);
  // The count stood in front of this marker, so there is text after it to dereference, if only an
  // empty one.
  begun.plan = turn_to_version(*text_after(line, kBeforeVersion), state);
  return begun;
}

std::optional<InstallerStep> step_of_tool(std::string_view line, InstallerOutputState& state) {
  const auto percentage = [&] {
    // With 1 of 4 tools done this is 65 + 20 * 1 / 4 = 70. `std::max` avoids a division by 0 when
    // the total is 0, and `std::min` holds the bar at 85 when more lines report a finished tool
    // than were listed.
    return kToolsStart + std::min(kToolsSpan * state.tools_done / std::max(state.tools_total, 1U), kToolsSpan);
  };
  const auto name = contains(line, "Downloading tool:") ? text_after(line, "tool:")
                                                        : text_between(line, "Tool '", "' is not installed.");
  if (name) {
    return step(Stage::Tools, percentage(), translate("gui.installation.downloading_tool", {{"name", trim(*name)}}),
                translate("gui.installation.tool_number", {{"number", state.tools_done + 1}}));
  }
  if (holds_any(line,
                {"extracted tool:", "Decompression completed", "is already installed with the correct version"})) {
    // Counted before the percentage is taken, which so includes this tool.
    ++state.tools_done;
    return step(Stage::Tools, percentage(),
                translate("gui.installation.installed_tool", {{"number", state.tools_done}}),
                translate("gui.installation.tool_completed"));
  }
  return std::nullopt;
}

std::optional<InstallerStep> step_after_tools(std::string_view line) {
  if (holds_any(line, {"Python environment", "Installing python", "Reusing the existing Python virtual environment"})) {
    return step(Stage::Python, 90, translate("gui.installation.python_environment"),
                translate("gui.installation.configuring_python"));
  }
  if (holds_any(line, {"Successfully installed ORVIK", "Installation complete"})) {
    // This ends one version. If another follows, `begin_version` sets the bar back to 10.
    return step(Stage::Complete, 100, translate("gui.installation.completed_successfully"),
                translate("gui.installation.finished"));
  }
  return std::nullopt;
}

/// The second field of "date - LEVEL - message"; empty for any other line.
std::string_view level_word_of(std::string_view line) {
  const auto date_and_rest = split_once(line, kFieldSeparator);
  // Trimming these characters leaves nothing only if the first field is made of them alone.
  // "12:30:00 - WARN - disk full" gives WARN, while "note - WARN - disk full" gives an empty word.
  const bool is_dated = date_and_rest && trim(date_and_rest->first, "0123456789-: ").empty();
  return is_dated ? text_between(line, kFieldSeparator, kFieldSeparator).value_or("") : "";
}

/// A log record's message, or the line.
std::string_view message_of(std::string_view line) {
  if (level_word_of(line).empty()) {
    return line;
  }
  return text_after(text_after(line, kFieldSeparator).value_or(""), kFieldSeparator).value_or(line);
}

/// The wait goes on at the stage where it began.
std::optional<InstallerStep> step_of_wait(std::string_view line, const InstallerOutputState& state) {
  auto waiting = claim_text_in_page_language(message_of(line));
  if (!waiting) {
    return std::nullopt;
  }
  return step(state.last_stage, state.last_percentage, std::move(*waiting), "");
}

std::optional<InstallerStep> first_matching_step(std::string_view line, InstallerOutputState& state) {
  // A wait is tried first, so that no marker inside its text can claim the line for another step.
  if (auto found = step_of_wait(line, state)) {
    return found;
  }
  if (auto found = step_before_tools(line, state)) {
    return found;
  }
  if (auto found = step_of_tool_list(line, state)) {
    return found;
  }
  // Before the list, what is unpacked is a prerequisite.
  if (auto found = state.tools_listed ? step_of_tool(line, state) : std::nullopt) {
    return found;
  }
  return step_after_tools(line);
}

InstallerLogLine without_date(MessageLevel level, std::string_view line) {
  return {level, std::string(text_after(line, kFieldSeparator).value_or(line))};
}

}  // namespace

std::optional<InstallerStep> parse_installer_output_line(std::string_view line, InstallerOutputState& state) {
  if (line.starts_with(kLastWords)) {
    const std::string_view words = line.substr(kLastWords.size());
    // A known claim text is put into the page's language, other words stay as they are. A later
    // line of this kind replaces the earlier one, and the monitor reads the value after both pipes
    // end.
    state.failure = claim_text_in_page_language(words).value_or(std::string(words));
    return std::nullopt;
  }
  auto found = first_matching_step(line, state);
  if (found) {
    // Set after the match, because a step that turns to a new version changes `current_version`
    // while matching.
    found->progress.version = state.current_version;
    state.last_percentage = found->progress.percentage;
    state.last_stage = found->progress.stage;
  }
  return found;
}

std::optional<InstallerLogLine> log_line_of_output(std::string_view line) {
  // Hides a line that has either word anywhere in it, where `log_line_of_errors` looks only at the
  // level field.
  if (holds_any(line, {"DEBUG", "TRACE"})) {
    return std::nullopt;
  }
  return without_date(MessageLevel::Info, line);
}

std::optional<InstallerLogLine> log_line_of_errors(std::string_view line) {
  const std::string_view word = level_word_of(line);
  if (word == "DEBUG" || word == "TRACE") {
    return std::nullopt;
  }
  if (word == "INFO") {
    return without_date(MessageLevel::Info, line);
  }
  if (word == "WARN") {
    return without_date(MessageLevel::Warning, line);
  }
  if (word == "ERROR") {
    return without_date(MessageLevel::Error, line);
  }
  // A line without a known level counts as an error and is shown whole.
  return InstallerLogLine{MessageLevel::Error, std::string(line)};
}

}  // namespace qob::gui
