#include <windows.h>

#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/log_file.hpp"

namespace qob {
namespace {

using namespace win32;

/// None for a plain file on a disk; else what stands in its place.
std::optional<std::string_view> not_plain(const File& log) {
  FILE_ATTRIBUTE_TAG_INFO attributes{};
  if (!GetFileInformationByHandleEx(handle_of(log), FileAttributeTagInfo, &attributes, sizeof attributes)) {
    return "a device";
  }
  if (attributes.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return "a link";
  }
  if (attributes.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return "a directory";
  }
  switch (GetFileType(handle_of(log))) {
    case FILE_TYPE_DISK: return std::nullopt;
    case FILE_TYPE_PIPE: return "a pipe";
    default: return "a device";
  }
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
  if (const auto found = not_plain(log)) {
    return fail(opening(not_a_regular_file(*found)));
  }
  if (!opened_by_its_own_name(log, file)) {
    return fail(opening(not_a_regular_file("a link")));
  }
  return log;
}

}  // namespace qob
