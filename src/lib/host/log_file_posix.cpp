#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/translate.hpp"
#include "host/calls_posix.hpp"
#include "host/log_file.hpp"

namespace qob {
namespace {

using namespace posix;

/// A file of the owner of its folder, and not of this process's user: a hard link there to a file of root's, or a
/// file that root left there, is no file of the folder's owner to take records.
Result<void> check_folders_owner(const struct stat& status, const Path& file) {
  const Path parent = file.parent();
  struct stat folder {};
  if (::stat(parent.empty() ? "." : c_path(parent), &folder) == 0 && folder.st_uid == status.st_uid &&
      status.st_uid != ::geteuid()) {
    return {};
  }
  return fail(Error{translate("log.not_the_folders_owners", {{"file", file}}), ErrorKind::InvalidInput});
}

/// Whatever stands in the way of a plain file, by what bears the name now.
Error not_plain(const Path& file, int cause) {
  struct stat status {};
  if (::lstat(c_path(file), &status) == 0) {
    if (const auto plain = check_regular(status); !plain) {
      return plain.error();
    }
  }
  return os_error(cause);
}

}  // namespace

Result<File> open_log_file(const Path& file, bool of_folders_owner) {
  const auto opening = doing("opening", file);
  // Opening a device may already do something, so what bears the name is looked at first. What takes its place
  // meanwhile is caught after the open, which neither follows a link nor waits for a pipe's reader.
  struct stat status {};
  if (::lstat(c_path(file), &status) == 0) {
    QOB_CHECK(check_regular(status).map_error(opening));
  }
  const int flags =
      O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (of_folders_owner ? 0 : O_CREAT);
  const int opened = uninterrupted([&] { return ::open(c_path(file), flags, 0666); });
  if (opened == -1) {
    return fail(opening(not_plain(file, errno)));
  }
  File log(opened, file);
  QOB_CHECK(checked(::fstat(opened, &status)).and_then([&] { return check_regular(status); }).map_error(opening));
  if (of_folders_owner) {
    QOB_CHECK(check_folders_owner(status, file));
  }
  QOB_CHECK(checked(::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK)).map_error(opening));
  return log;
}

}  // namespace qob
