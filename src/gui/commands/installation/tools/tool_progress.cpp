/*
 * Turns the stream of download messages for one version's tools into positions of the bar, texts
 * and log lines. A message that begins a tool sets its name and number through `turn_to`, the
 * later ones reuse them, and a tool counts as completed once it is extracted or found installed.
 * The messages carry no tool number, so they have to arrive one tool after another. The position
 * is computed anew for each event from the completed tools plus a small step ahead.
 */
#include "gui/commands/installation/tools/tool_progress.hpp"

#include <algorithm>
#include <utility>

#include "base/translate.hpp"

namespace qob::gui {
namespace {

// The tools begin at 65 and share 25 points: with 5 tools, each completed one is worth 5.
constexpr std::uint32_t kBase = 65;
constexpr float kSpan = 25;
/// The Python environment starts at 90.
constexpr std::uint32_t kLast = 89;

/// "cmake-3.30.2-windows" of ".../cmake-3.30.2-windows-x86_64.zip".
std::string tool_name_of(const std::string& url) {
  const std::string file_name = Path(url).name();
  if (file_name.empty()) {
    return translate("gui.setup_tools.unknown_tool");
  }
  Strings pieces = split(file_name, "-");
  // Keeps at most three pieces. Without the minimum, resize would pad a shorter name with empty
  // pieces: "ninja-win.zip" would end in a dash instead of becoming "ninja-win".
  pieces.resize(std::min<std::size_t>(pieces.size(), 3));
  return replace_all(replace_all(join(pieces, "-"), ".tar", ""), ".zip", "");
}

}  // namespace

void ToolSetupReporter::report_tool_setup_progress(const DownloadProgress& message) {
  using Kind = DownloadProgress::Kind;
  switch (message.kind) {
    case Kind::Start: return started(message.text);
    case Kind::Progress: return received(message.downloaded, message.total);
    case Kind::Downloaded: return downloaded();
    // A tool that is already there is taken up and completed by this single message, so
    // `found_installed` sets the name and number itself.
    case Kind::Verified: return message.already_installed ? found_installed(message.text) : verified();
    case Kind::Extracted: return extracted();
    case Kind::Error: return failed(message.text);
    case Kind::Indeterminate:
    case Kind::Complete: return;
  }
}

void ToolSetupReporter::report_all_installed() const {
  // Zero completed tools means that there is nothing to announce.
  if (completed_ > 0) {
    report_.progress(Stage::Tools, kLast, translate("gui.setup_tools.all_downloaded"),
                     translate("gui.setup_tools.completed_installation", {{"count", tool_count_}}));
  }
}

void ToolSetupReporter::started(const std::string& url) {
  turn_to(url);
  progress(0, "gui.setup_tools.preparing", about_tool("gui.setup_tools.starting_tool"));
  report_.info(about_tool("gui.setup_tools.starting_download"));
}

void ToolSetupReporter::received(std::uint64_t bytes, std::uint64_t total) {
  // The total is the divisor below; a download of unknown size moves nothing.
  if (total == 0) {
    return;
  }
  const std::uint64_t percentage = bytes * 100 / total;
  // Stores the new percentage and compares the old one, so that many small chunks within the same
  // percent send one event. The value is empty after `turn_to`, so a first 0 is still shown.
  if (std::exchange(download_percentage_, percentage) == percentage) {
    return;
  }
  // The part of this tool's share that is downloaded: with 4 tools at 50 percent, 25 / 4 * 0.5 =
  // 3.125, which is cut to 3 points.
  const float share = kSpan / static_cast<float>(tool_count_) * (static_cast<float>(percentage) / 100);
  progress(static_cast<std::uint32_t>(share), "gui.setup_tools.downloading",
           translate("gui.setup_tools.tool_progress",
                     {{"current", current_number_}, {"total", tool_count_}, {"percentage", percentage}}));
}

void ToolSetupReporter::downloaded() const {
  progress(1, "gui.setup_tools.verifying", about_tool("gui.setup_tools.downloaded_tool"));
  report_.info(about_tool("gui.setup_tools.downloaded"));
}

void ToolSetupReporter::verified() const {
  progress(2, "gui.setup_tools.extracting", about_tool("gui.setup_tools.verified_tool"));
  report_.success(about_tool("gui.setup_tools.verified"));
}

void ToolSetupReporter::found_installed(const std::string& url) {
  turn_to(url);
  // Comes before the count goes up, so the bar is still placed as for a tool in work.
  verified();
  ++completed_;
}

void ToolSetupReporter::extracted() {
  // Counted first, so that the position below includes this tool. The text still gives the right
  // number, as `current_number_` was fixed when the tool began.
  ++completed_;
  progress(0, "gui.setup_tools.installed", about_tool("gui.setup_tools.completed_tools"));
  report_.success(about_tool("gui.setup_tools.installed_tool"));
}

void ToolSetupReporter::failed(const std::string& error) const {
  report_.failure(about_tool("gui.setup_tools.tool_failed"), error);
  note_failure_of({error}, kBlameNetwork, FailureStage::Tools, fmt::format("tool download failed: {}", error));
  report_.error(translate("gui.setup_tools.tool_error", {{"error", error}}));
}

void ToolSetupReporter::turn_to(const std::string& url) {
  current_tool_ = tool_name_of(url);
  current_number_ = completed_ + 1;
  download_percentage_.reset();
}

void ToolSetupReporter::progress(std::uint32_t ahead, std::string_view message_key, std::string detail) const {
  // Divides as float, since whole numbers would give 0 until the last tool. With 2 of 4 done, 12.5
  // is cut to 12, and a step of 2 ahead puts the bar at 65 + 12 + 2 = 79.
  const auto done =
      static_cast<std::uint32_t>(static_cast<float>(completed_) / static_cast<float>(tool_count_) * kSpan);
  // With all tools done the sum is 65 + 25 = 90, which belongs to the Python stage, so it is held
  // at 89.
  report_.progress(Stage::Tools, std::min(kBase + done + ahead, kLast),
                   translate(message_key, {{"tool_name", replace_all(current_tool_, "-", " ")}}), std::move(detail));
}

std::string ToolSetupReporter::about_tool(std::string_view key) const {
  return translate(key, {{"tool_name", current_tool_}, {"current", current_number_}, {"total", tool_count_}});
}

}  // namespace qob::gui
