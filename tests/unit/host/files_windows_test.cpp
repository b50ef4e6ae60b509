#include <thread>

#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/trees.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

/// As a virus scanner does.
File hold(const Path& file) {
  return win32::open_handle(file, GENERIC_READ, OPEN_EXISTING, 0, FILE_SHARE_READ).value();
}

TEST(WindowsFiles, ACopyIsTriedAgainWhileTheFileIsHeld) {
  const test::Scratch scratch;
  const test::CapturedLog log;
  scratch.write("from/file", "new");
  auto held = hold(scratch.write("to/file", "old"));
  EXPECT_THAT(test::error_of(copy_with_retry(scratch / "from", scratch / "to", 3, 1ms)),
              testing::AllOf(HasSubstr(" after 4 attempts: "), HasSubstr("(os error 32)")));
  EXPECT_THAT(split_lines(log.text()),
              testing::ElementsAre(HasSubstr("(attempt 1/3)"), HasSubstr("(attempt 2/3)"), HasSubstr("(attempt 3/3)")));

  log::add_output(log::Level::Warn, [&](std::string_view) { (void)held.close(); });
  EXPECT_OK(copy_with_retry(scratch / "from", scratch / "to", 1, 1ms));
  EXPECT_EQ(scratch.read("to/file"), "new");
}

TEST(WindowsFiles, ARenameOutlastsAShortHold) {
  const test::Scratch scratch;
  auto held = hold(scratch.write("from", "new"));
  const std::jthread scanner([&] {
    std::this_thread::sleep_for(50ms);
    (void)held.close();
  });
  EXPECT_OK(rename_path(scratch / "from", scratch / "to"));
}

TEST(WindowsFiles, ReadOnlyFilesDoNotStopARemoval) {
  const test::Scratch scratch;
  const Path file = scratch.write("tree/objects/pack");
  ASSERT_TRUE(SetFileAttributesW(win32::wide_path(file).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(is_app_execution_alias(file));
  EXPECT_OK(remove_directory(scratch / "tree"));
  EXPECT_FALSE(exists(scratch / "tree"));
}

}  // namespace
}  // namespace qob
