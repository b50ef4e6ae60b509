/*
 * Checks the file operations against what is particular to Windows: files that another handle
 * holds open, device names, the read-only attribute and links to directories. The tests play the
 * other program themselves, with a handle that shares nothing but reading, and let go of it at a
 * chosen moment. Since a system may refuse to make links, the link test works with whichever kind
 * it gets and is skipped if there is none.
 */
#include <windows.h>

#include <winioctl.h>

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

/// As `mklink /J` does. Unlike a symbolic link, a junction needs no privilege.
Result<void> create_junction(const Path& target, const Path& junction) {
  QOB_CHECK(create_directories(junction));
  // The first flag opens the directory itself and not what a link there leads to. The second is
  // needed to open a directory at all.
  QOB_TRY(const auto file, win32::open_handle(junction, GENERIC_WRITE, OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
  // The target in the kernel's spelling, then an empty name to show.
  const std::wstring texts = L"\\??\\" + win32::to_wide(target.text()) + L'\0' + L'\0';
  const auto texts_size = static_cast<WORD>(texts.size() * sizeof(wchar_t));
  // Laid out as the system expects a mount point's data. The sizes count bytes, and size starts
  // after the reserved field. For the target C:\t the texts have 10 characters or 20 bytes, so
  // size is 8 + 20 = 28, target_size is 16 without the two NULs, and label_offset is 18, just past
  // the first NUL.
  struct {
    DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    WORD size;
    WORD reserved = 0;
    WORD target_offset = 0;
    WORD target_size;
    WORD label_offset;
    WORD label_size = 0;
    wchar_t texts[MAX_PATH * 2];
  } data{.size = static_cast<WORD>(4 * sizeof(WORD) + texts_size),
         .target_size = static_cast<WORD>(texts_size - 2 * sizeof(wchar_t)),
         .label_offset = static_cast<WORD>(texts_size - sizeof(wchar_t))};
  texts.copy(data.texts, texts.size());
  DWORD returned = 0;
  // The length ends with the texts and not with the array, since it has to agree with the size
  // field: 16 + 20 = 36 bytes in the example, which is the 8 before the counted part plus 28.
  QOB_CHECK(
      win32::checked(DeviceIoControl(win32::handle_of(file), FSCTL_SET_REPARSE_POINT, &data,
                                     offsetof(decltype(data), texts) + texts_size, nullptr, 0, &returned, nullptr)));
  // Looks at the result itself, so that a call which reports success without making a link counts
  // as a failure.
  return is_link(junction) ? Result<void>() : fail("no junction was made");
}

/// As a virus scanner does.
File hold(const Path& file) {
  // Others may read the file meanwhile, but writing, renaming or deleting it fails with error 32,
  // a sharing violation, until the handle is closed.
  return win32::open_handle(file, GENERIC_READ, OPEN_EXISTING, 0, FILE_SHARE_READ).value();
}

TEST(WindowsFiles, ACopyIsTriedAgainWhileTheFileIsHeld) {
  const test::Scratch scratch;
  const test::CapturedLog log;
  scratch.write("from/file", "new");
  auto held = hold(scratch.write("to/file", "old"));
  // Three retries follow the first attempt, hence four attempts but three warnings, one before
  // each retry.
  EXPECT_THAT(test::error_of(copy_with_retry(scratch / "from", scratch / "to", 3, 1ms)),
              testing::AllOf(HasSubstr(" after 4 attempts: "), HasSubstr("(os error 32)")));
  EXPECT_THAT(split_lines(log.text()),
              testing::ElementsAre(HasSubstr("(attempt 1/3)"), HasSubstr("(attempt 2/3)"), HasSubstr("(attempt 3/3)")));

  // The warning about the first failure releases the file, so the single retry finds it free
  // without any reliance on timing.
  log::add_output(log::Level::Warn, [&](std::string_view) { (void)held.close(); });
  EXPECT_OK(copy_with_retry(scratch / "from", scratch / "to", 1, 1ms));
  EXPECT_EQ(scratch.read("to/file"), "new");
}

TEST(WindowsFiles, ARenameOutlastsAShortHold) {
  const test::Scratch scratch;
  auto held = hold(scratch.write("from", "new"));
  // Declared after the handle, so the thread is joined before the handle it closes is destroyed.
  const std::jthread scanner([&] {
    std::this_thread::sleep_for(50ms);
    (void)held.close();
  });
  EXPECT_OK(rename_path(scratch / "from", scratch / "to"));
}

TEST(WindowsFiles, OnlyARegularFileIsReadWhole) {
  const test::Scratch scratch;
  scratch.write("folder/file");
  // Such a name stands for a device in every folder, as CON does, which would wait for the keyboard.
  EXPECT_EQ(test::error_of(read_file(scratch / "folder/NUL")),
            fmt::format("Not a regular file but a device while opening {}", scratch / "folder/NUL"));
  EXPECT_EQ(test::error_of(read_file(scratch / "folder")),
            fmt::format("Not a regular file but a directory while opening {}", scratch / "folder"));
  EXPECT_OK(read_file(scratch / "folder/file"));
}

TEST(WindowsFiles, ReadOnlyFilesDoNotStopARemoval) {
  const test::Scratch scratch;
  const Path file = scratch.write("tree/objects/pack");
  // Windows refuses to delete a file with this attribute, so the removal has to clear it first.
  ASSERT_TRUE(SetFileAttributesW(win32::wide_path(file).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(is_app_execution_alias(file));
  EXPECT_OK(remove_directory(scratch / "tree"));
  EXPECT_FALSE(exists(scratch / "tree"));
}

TEST(WindowsFiles, ARemovalTakesADirectoryLinkAndLeavesWhatItLeadsTo) {
  const test::Scratch scratch;
  const Path file = scratch.write("outside/file", "kept");
  // A removal that went through the link would at least clear this attribute, even if it then
  // failed to delete the file.
  ASSERT_TRUE(SetFileAttributesW(win32::wide_path(file).c_str(), FILE_ATTRIBUTE_READONLY));
  // A symbolic link may need a privilege and a junction may not be supported, so both are tried
  // and one is enough.
  const auto junction = create_junction(scratch / "outside", scratch / "tree/junction");
  const auto link = create_link("../outside", scratch / "tree/link");
  if (!junction && !link) {
    GTEST_SKIP() << "This system makes no directory links: " << junction.error().message;
  }
  EXPECT_OK(remove_directory(scratch / "tree"));
  EXPECT_FALSE(exists(scratch / "tree"));
  EXPECT_EQ(scratch.read("outside/file"), "kept");
  EXPECT_EQ(GetFileAttributesW(win32::wide_path(file).c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
}

}  // namespace
}  // namespace qob
