#include "host/file.hpp"
#include "host/files.hpp"
#include "install/offline/copying.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob::test {
namespace {

constexpr const char* kSomeFailed = "Failed to copy some ORVIK versions";

class OfflineCopy : public testing::Test {
 protected:
  OfflineCopy() {
    scratch.write("unpacked/workspace/v1/qev-orvik/README.md", "one");
    scratch.write("unpacked/workspace/v2/qev-orvik/README.md", "two");
    settings.path = scratch / "target/base";
  }

  Result<void> copy(Strings versions) {
    settings.orvik_versions = std::move(versions);
    return copy_orvik_versions_from_archive(scratch / "unpacked/workspace", settings);
  }

  Scratch scratch;
  Settings settings = Settings::defaults();
};

TEST_F(OfflineCopy, KeepsModesTimesAndLinksAndWritesThroughNone) {
  const Path script = scratch.write("unpacked/workspace/v1/qev-orvik/tools/check.sh");
  ASSERT_OK(set_mode(script, 0750));
  ASSERT_OK(File::open(script)->set_modified(1'000'000));
  ASSERT_OK(create_link("../README.md", script.parent() / "link"));
  const Path outside = scratch.write("outside/README.md", "mine");
  ASSERT_OK(create_directories(scratch / "target/base/v1"));
  ASSERT_OK(create_link(outside.parent().text(), scratch / "target/base/v1/qev-orvik"));

  ASSERT_OK(copy({"v1"}));

  const Path tools = scratch / "target/base/v1/qev-orvik/tools";
  EXPECT_EQ(file_status(tools / "check.sh").value().mode, 0750U);
  EXPECT_EQ(file_status(tools / "check.sh").value().modified.seconds, 1'000'000);
  EXPECT_EQ(read_link(tools / "link").value(), "../README.md");
  EXPECT_EQ(scratch.read("outside/README.md"), "mine");
}

TEST_F(OfflineCopy, OverAnEarlierCopyReplacesItsFilesAndKeepsTheUsers) {
  scratch.write("target/base/v1/qev-orvik/README.md", "damaged");
  scratch.write("target/base/v1/qev-orvik/notes.txt", "mine");
  ASSERT_OK(copy({"v1"}));
  EXPECT_EQ(scratch.read("target/base/v1/qev-orvik/README.md"), "one");
  EXPECT_EQ(scratch.read("target/base/v1/qev-orvik/notes.txt"), "mine");
  EXPECT_EQ(list_directory(scratch / "target/base/v1").value().size(), 1U);
}

TEST_F(OfflineCopy, RefusesNamesThatAreNoVersionFolderAndGoesOn) {
  const Path outside = scratch.write("unpacked/outside/file");
  EXPECT_EQ(error_of(copy({"", ".", "../outside", outside.parent().text(), "C:v1", "absent", "v2"})), kSomeFailed);
  EXPECT_EQ(list_directory(scratch / "target").value().size(), 1U);
  EXPECT_EQ(list_directory(scratch / "target/base").value().size(), 1U);
  EXPECT_EQ(scratch.read("target/base/v2/qev-orvik/README.md"), "two");
}

TEST_F(OfflineCopy, NeverMixesTwoVersionsUnderOneName) {
  settings.version_name = "mine";
  EXPECT_EQ(error_of(copy({"v1", "v2"})), kSomeFailed);
  EXPECT_EQ(scratch.read("target/base/mine/qev-orvik/README.md"), "one");
}

}  // namespace
}  // namespace qob::test
