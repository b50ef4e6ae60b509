/*
 * Translates progress messages into calls on a ProgressBar and into log lines. The caller owns the
 * bar and passes the same one for each message, so the state between messages lives in the bar.
 */
#include "cli/terminal/progress_display.hpp"

#include "base/log.hpp"
#include "base/text.hpp"
#include "base/translate.hpp"

namespace qob::cli {
namespace {

/// `source` is a URL or a path of either host. Nothing is logged when it names no file.
void log_about_file(std::string_view key, std::string_view source, NamedValues values = {}) {
  // Splits at both separators, so "dist/tool.zip" and "dist\tool.zip" both log "tool.zip".
  const auto components = split_words(source, "/\\");
  if (!components.empty() && components.back() != "..") {
    values.emplace_back("filename", components.back());
    log::info(translate(key, values));
  }
}

}  // namespace

void show_submodule_progress(ProgressBar& bar, const ProgressMessage& message) {
  using enum ProgressMessage::Kind;
  if (message.kind == Update || message.kind == SubmoduleUpdate) {
    bar.set_position(message.percent);
    return;
  }
  // Ending the bar first puts the full bar on the screen before the log line is issued.
  bar.finish();
  if (message.kind == SubmoduleFinish) {
    log::info("{}: {}", translate("wizard.orvik.submodule_finish"), message.submodule);
  }
  // `finish` has stopped the bar, and this starts it again at 0 with a new clock for the next
  // part.
  bar.set_position(0);
}

void show_tool_progress(ProgressBar& bar, const DownloadProgress& message) {
  using Kind = DownloadProgress::Kind;
  switch (message.kind) {
    case Kind::Start: return bar.set_progress(0, 0);
    case Kind::Progress: return bar.set_progress(message.downloaded, message.total);
    // Without a known total the length is set to twice the amount, which holds the bar at half: 3
    // MiB shows as 3 of 6.
    case Kind::Indeterminate: return bar.set_progress(message.downloaded, 2 * message.downloaded);
    case Kind::Downloaded: return log_about_file("wizard.tool.download.success", message.text);
    case Kind::Verified: return log_about_file("wizard.tool.verified", message.text);
    case Kind::Extracted:
      return log_about_file("wizard.tool.extract.success", message.text, {{"dest", message.destination}});
    case Kind::Complete: return bar.finish();
    case Kind::Error: return bar.abandon();
  }
}

}  // namespace qob::cli
