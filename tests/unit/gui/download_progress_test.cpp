#include <gtest/gtest.h>

#include "base/json.hpp"
#include "gui/commands/installation/offline/archive_download.hpp"
#include "gui/commands/installation/tools/tool_progress.hpp"

namespace qob::gui {
namespace {

TEST(ToolProgress, EachToolHasItsShareOfTheBarWhetherItIsDownloadedOrFound) {
  Strings shown;
  const auto keep_progress = [&](const std::string& message) {
    if (const Json event = parse_json(message).value()["payload"]; event.contains("percentage")) {
      shown.push_back(
          fmt::format("{} {} | {}", event["percentage"].dump(), event.value("message", ""), event.value("detail", "")));
    }
  };
  App app = {.state = AppState({}), .post_to_page = keep_progress};
  ToolSetupReporter reporter(Reporter(app), 4);

  using Kind = DownloadProgress::Kind;
  const std::vector<DownloadProgress> messages = {
      {.kind = Kind::Verified, .text = "https://host/tool.tar.xz", .already_installed = true},
      {.kind = Kind::Complete},
      {.kind = Kind::Start, .text = "https://host/cmake-3.30.2-windows-x86_64.zip"},
      {.kind = Kind::Progress, .downloaded = 1, .total = 0},
      {.kind = Kind::Progress, .downloaded = 500, .total = 1000},
      {.kind = Kind::Progress, .downloaded = 509, .total = 1000},
      {.kind = Kind::Downloaded},
      {.kind = Kind::Extracted},
      {.kind = Kind::Complete},
  };
  for (const auto& message : messages) {
    reporter.report_tool_setup_progress(message);
  }
  reporter.report_all_installed();

  EXPECT_EQ(shown, (Strings{
                       "67 Extracting: tool.xz | Verified tool 1/4",
                       "71 Preparing: cmake 3.30.2 windows | Starting tool 2/4",
                       "74 Downloading: cmake 3.30.2 windows | Tool 2/4 - 50%",
                       "72 Verifying: cmake 3.30.2 windows | Downloaded tool 2/4",
                       "77 Installed: cmake 3.30.2 windows | Completed 2 of 4 tools",
                       "89 All development tools downloaded | Completed 4 tools installation",
                   }));
}

TEST(ArchiveProgress, SizesAreWrittenWithoutAnExponent) {
  EXPECT_EQ(size_text(64), "0.00006103515625 MB");
  EXPECT_EQ(size_text(536'870'912), "512 MB");
  EXPECT_EQ(size_text(734'527'488), "700.5 MB");
  EXPECT_EQ(size_text(1'610'612'736), "1.50 GB");
}

}  // namespace
}  // namespace qob::gui
