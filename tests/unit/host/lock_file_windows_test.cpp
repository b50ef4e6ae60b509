#include <windows.h>

#include "host/calls_windows.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

// Wine makes no reparse points, so a link that Windows opens as itself is told apart here by what its handle shows.
TEST(WindowsLockFiles, WhatAHandleShowsOfAFileTellsALinkBeforeWhatItStandsFor) {
  constexpr DWORD kLink = FILE_ATTRIBUTE_REPARSE_POINT;
  const struct {
    DWORD attributes;
    DWORD tag;
    DWORD type;
    std::optional<NotALockFile> found;
  } cases[] = {
      {FILE_ATTRIBUTE_ARCHIVE, 0, FILE_TYPE_DISK, std::nullopt},
      {FILE_ATTRIBUTE_NORMAL, 0, FILE_TYPE_DISK, std::nullopt},
      {kLink | FILE_ATTRIBUTE_ARCHIVE, IO_REPARSE_TAG_SYMLINK, FILE_TYPE_DISK, NotALockFile::Link},
      {kLink | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, FILE_TYPE_DISK, NotALockFile::Link},
      {kLink | FILE_ATTRIBUTE_ARCHIVE, IO_REPARSE_TAG_AF_UNIX, FILE_TYPE_DISK, NotALockFile::Socket},
      {FILE_ATTRIBUTE_DIRECTORY, 0, FILE_TYPE_DISK, NotALockFile::Directory},
      {FILE_ATTRIBUTE_NORMAL, 0, FILE_TYPE_PIPE, NotALockFile::Pipe},
      {FILE_ATTRIBUTE_NORMAL, 0, FILE_TYPE_CHAR, NotALockFile::Device},
  };
  for (const auto& [attributes, tag, type, found] : cases) {
    EXPECT_EQ(win32::odd_file_kind(attributes, tag, type), found) << attributes << " " << tag << " " << type;
  }
}

TEST(WindowsLockFiles, ALockFileIsHeldAloneAndGoesWithItsHandle) {
  const test::Scratch scratch;
  const Path lock = scratch / ".place.lock";
  {
    auto held = win32::open_named_lock_file(lock);
    ASSERT_OK(held);
    EXPECT_TRUE(is_file(lock));
    EXPECT_EQ(win32::open_named_lock_file(lock).error().os_code, ERROR_SHARING_VIOLATION);
  }
  EXPECT_FALSE(exists(lock));
  // One that is there already, as another run's that ends meanwhile leaves it, serves too.
  scratch.write(".place.lock", "");
  EXPECT_OK(win32::open_named_lock_file(lock));
  EXPECT_FALSE(exists(lock));
}

}  // namespace
}  // namespace qob
