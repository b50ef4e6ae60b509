#include <windows.h>

#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/log_file.hpp"

namespace qob {
namespace {

using namespace win32;

/// What the log's refusal calls what stands in the place of a plain file.
std::string_view called(NotALockFile found) {
  switch (found) {
    case NotALockFile::Directory: return "a directory";
    case NotALockFile::Link: return "a link";
    case NotALockFile::Pipe: return "a pipe";
    case NotALockFile::Socket: return "a socket";
    case NotALockFile::Device: return "a device";
  }
  return "a device";
}

}  // namespace

Result<File> open_log_file(const Path& file, bool) {
  const auto opening = doing("opening", file);
  // Without backup semantics a folder cannot be opened at all, and would be told as denied access.
  if (const auto status = link_status(file); status && status->type == FileType::Directory) {
    return fail(opening(not_a_regular_file("a directory")));
  }
  // Without the right to write anywhere else, the system puts each write at the end. A link is opened itself, to be
  // refused, and a pipe's server is not waited for.
  QOB_TRY(auto log, open_handle(file, (FILE_GENERIC_WRITE & ~FILE_WRITE_DATA) | FILE_READ_ATTRIBUTES, OPEN_ALWAYS,
                                FILE_FLAG_OPEN_REPARSE_POINT)
                        .map_error(opening));
  if (const auto found = not_a_plain_file(log)) {
    return fail(opening(not_a_regular_file(called(*found))));
  }
  if (!bears_its_own_name(log, file)) {
    return fail(opening(not_a_regular_file("a link")));
  }
  return log;
}

}  // namespace qob
