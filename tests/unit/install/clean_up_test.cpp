#include "install/tools/clean_up.hpp"

#include "host/files.hpp"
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

}  // namespace
}  // namespace qob
