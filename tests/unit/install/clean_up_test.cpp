#include "install/tools/clean_up.hpp"

#include <optional>

#include "base/log.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "install/offline/copying.hpp"
#include "install/tools/fetch_tool.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(CleanUp, TakesOnlyWhatWasDownloadedOrCopiedAndThenAnEmptyFolder) {
  const test::Scratch scratch;
  for (const auto* file : {"archive/dist/old/copied.zip", "dist/old/copied.zip", "dist/gcc.zip", "dist/old/mine.zip"}) {
    scratch.write(file);
  }
  const ToolDownloadMap downloads = {{"gcc", {.download = {.url = "https://host/gcc.zip"}}},
                                     {"installed-before", {.download = {.url = "https://host/gdb.zip"}}}};

  ASSERT_OK(clean_up_downloads(scratch / "dist", downloads, scratch / "archive"));
  ASSERT_OK(remove_file(scratch / "dist/old/mine.zip"));

  ASSERT_OK(clean_up_downloads(scratch / "dist", downloads, scratch / "archive"));
  EXPECT_FALSE(exists(scratch / "dist"));
}

// Another run's clean-up takes the downloads folder away once it is empty, between this run's making of it and its
// claim of an archive there.
TEST(CleanUp, BesideAnotherRunThatClaimsAnArchiveTakesAwayTheFolderThatTheClaimMakesAgain) {
  const test::Scratch scratch;
  ASSERT_OK(create_directories(scratch / "tools"));
  ASSERT_OK(create_directories(scratch / "dist"));
  const ToolsFile catalogue{.tools = {{.name = "compiler", .versions = {{.name = "14.2.0", .status = "recommended"}}}}};
  const ToolDownload chosen{.version = "14.2.0", .download = {.url = "https://host/compiler.tar.xz"}};
  const VersionPaths paths{.tool_download_directory = scratch / "dist", .tool_install_directory = scratch / "tools"};
  const ToolJob job{.name = "compiler", .chosen = chosen, .catalogue = catalogue, .paths = paths};
  ASSERT_OK(clean_up_downloads(scratch / "dist", {}, std::nullopt));
  ASSERT_FALSE(exists(scratch / "dist"));

  const auto claimed = claim_tool(
      job, [](const DownloadProgress&) {}, {}, [] {});
  ASSERT_OK(claimed);
  EXPECT_TRUE(*claimed);
  EXPECT_TRUE(exists(WorkClaim::lock_file(job.archive(), ClaimKind::Download)));
}

TEST(CleanUp, BesideAnOfflineCopyThatWaitsForAnArchiveTakesAwayTheFolderThatTheCopyMakesAgain) {
  const test::Scratch scratch;
  scratch.write("workspace/dist/compiler.tar.xz", "archive");
  ASSERT_OK(create_directories(scratch / "dist"));
  std::optional held = WorkClaim::take(scratch / "dist/compiler.tar.xz", ClaimKind::Download, {}, {}).value();
  // As the copy says that it waits, the other run lets go of the archive and cleans up, which leaves the folder empty.
  const log::Diversion waiting([&](log::Level, std::string_view message) {
    if (held && message.find("compiler.tar.xz") != std::string_view::npos) {
      held.reset();
      ASSERT_OK(clean_up_downloads(scratch / "dist", {}, std::nullopt));
      ASSERT_FALSE(exists(scratch / "dist"));
    }
  });

  ASSERT_OK(copy_tool_archives_from_archive(scratch / "workspace", scratch / "dist", {}));
  EXPECT_FALSE(held);
  EXPECT_EQ(scratch.read("dist/compiler.tar.xz"), "archive");
}

}  // namespace
}  // namespace qob
