#include "archive/containers.hpp"

#include "host/files.hpp"
#include "host/host.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using testing::HasSubstr;

TEST(Containers, TheInnermostContentIsLiftedAndNothingElseStays) {
  const test::Scratch scratch;
  scratch.write("1.12.1/outer/inner/inner/tool", "tool");
  scratch.write("1.12.tmp/leftover");
  strip_tool_container_dirs("tool", 2, scratch / "1.12.1");
  EXPECT_EQ(scratch.read("1.12.1/inner/tool"), "tool");
  EXPECT_EQ(list_directory(scratch.path())->size(), 1U);
}

TEST(Containers, AVersionNamedLikeTheTemporaryDirectoryIsNotDeleted) {
  const test::Scratch scratch;
  scratch.write("1.tmp/outer/tool", "tool");
  strip_tool_container_dirs("tool", 1, scratch / "1.tmp");
  EXPECT_EQ(scratch.read("1.tmp/tool"), "tool");
}

TEST(Containers, ATreeOfAnotherShapeIsPutBack) {
  struct Case {
    Strings files;
    std::string warning;
    /// Where a link named 'a' in the tree leads, if there is one.
    std::string link;
  };
  std::vector<Case> cases{{{"a/file", "b/file"}, "at level 0, expected 1 entry, found multiple"},
                          {{"a/file"}, "at level 1, 'file' is not a directory"},
                          {{}, "at level 0, directory is empty"}};
  // Wine makes no links.
  if (!on_windows()) {
    cases.push_back({{}, "at level 0, 'a' is not a directory", "../outside"});
  }
  for (const auto& [files, warning, link] : cases) {
    const test::Scratch scratch;
    const test::CapturedLog log;
    scratch.write("outside/file", "kept");
    ASSERT_OK(create_directory(scratch / "1.0"));
    for (const auto& file : files) {
      scratch.write("1.0/" + file, "kept");
    }
    if (!link.empty()) {
      ASSERT_OK(create_link(link, scratch / "1.0/a"));
    }
    strip_tool_container_dirs("tool", 2, scratch / "1.0");
    EXPECT_THAT(log.text(), HasSubstr(warning));
    EXPECT_FALSE(exists(scratch / "1.tmp"));
    for (const auto& file : files) {
      EXPECT_EQ(scratch.read("1.0/" + file), "kept");
    }
    EXPECT_EQ(link.empty(), !is_link(scratch / "1.0/a"));
    EXPECT_EQ(scratch.read("outside/file"), "kept");
  }
}

TEST(Containers, NinjaBecomesExecutableButNoLinkIsFollowed) {
  if (on_windows()) {
    GTEST_SKIP() << "Windows has no execute bits";
  }
  const test::Scratch scratch;
  const auto own = scratch.write("own/bin/ninja");
  strip_tool_container_dirs("qev-ninja", 0, scratch / "own");
  EXPECT_NE(file_status(own)->mode & 0100, 0U);

  const auto foreign = scratch.write("foreign/ninja");
  for (const auto* target : {"../foreign", "../foreign/ninja"}) {
    const auto linked = TemporaryDirectory::beside(scratch / "linked").value();
    ASSERT_OK(create_link(target, linked.path() / "ninja"));
    strip_tool_container_dirs("qev-ninja", 1, linked.path());
    EXPECT_TRUE(is_link(linked.path() / "ninja"));
    EXPECT_EQ(file_status(foreign).value().mode & 0111, 0U);
  }
}

}  // namespace
}  // namespace qob
