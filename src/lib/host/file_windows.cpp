#include <utility>

#include "host/calls_windows.hpp"
#include "host/file.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

using namespace win32;

constexpr DWORD kWriteAccess = GENERIC_WRITE | FILE_READ_ATTRIBUTES;

DWORD one_transfer(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 16 * 1024 * 1024));
}

}  // namespace

Result<File> File::open(const Path& path) {
  return open_handle(path, GENERIC_READ, OPEN_EXISTING).map_error(doing("opening", path));
}

Result<File> File::open_regular(const Path& path) {
  // Without backup semantics a folder cannot be opened at all, and would be told as denied access.
  const auto opening = doing("opening", path);
  if (is_directory(path)) {
    return fail(opening(not_a_regular_file("a directory")));
  }
  QOB_TRY(auto file, File::open(path));
  // A name such as CON or NUL opens a device in any folder, and a pipe may be named too.
  switch (GetFileType(handle_of(file))) {
    case FILE_TYPE_DISK: return file;
    case FILE_TYPE_PIPE: return fail(opening(not_a_regular_file("a pipe")));
    default: return fail(opening(not_a_regular_file("a device")));
  }
}

Result<File> File::create(const Path& path) {
  return open_handle(path, kWriteAccess, CREATE_ALWAYS).map_error(doing("creating", path));
}

Result<File> File::create_new(const Path& path, unsigned) {
  auto file = open_handle(path, kWriteAccess, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
  // Windows reports a directory in the way as denied access.
  if (!file && link_status(path)) {
    return fail(doing("creating", path)(os_error(ERROR_FILE_EXISTS)));
  }
  return std::move(file).map_error(doing("creating", path));
}

Result<File> File::append(const Path& path) {
  // Without the right to write anywhere else, the system puts each write at the end.
  return open_handle(path, (FILE_GENERIC_WRITE & ~FILE_WRITE_DATA) | FILE_READ_ATTRIBUTES, OPEN_ALWAYS)
      .map_error(doing("opening", path));
}

Result<std::size_t> File::read(std::span<char> buffer) {
  DWORD count = 0;
  // A pipe yields nothing for an empty write of its peer, and tells its end by failing.
  do {
    if (!ReadFile(handle_of(*this), buffer.data(), one_transfer(buffer.size()), &count, nullptr)) {
      QOB_CHECK(checked(GetLastError() == ERROR_BROKEN_PIPE).map_error(doing("reading", path_)));
      return 0;
    }
  } while (count == 0 && !buffer.empty() && GetFileType(handle_of(*this)) == FILE_TYPE_PIPE);
  return count;
}

Result<void> File::write(std::string_view bytes) {
  for (DWORD count = 0; !bytes.empty(); bytes.remove_prefix(count)) {
    QOB_CHECK(checked(WriteFile(handle_of(*this), bytes.data(), one_transfer(bytes.size()), &count, nullptr))
                  .map_error(doing("writing to", path_)));
  }
  return {};
}

Result<void> File::seek(std::uint64_t offset) {
  return checked(SetFilePointerEx(handle_of(*this), {.QuadPart = static_cast<LONGLONG>(offset)}, nullptr, FILE_BEGIN))
      .map_error(doing("reading", path_));
}

Result<std::uint64_t> File::size() const {
  LARGE_INTEGER size{};
  QOB_CHECK(checked(GetFileSizeEx(handle_of(*this), &size)).map_error(doing("looking at", path_)));
  return size.QuadPart;
}

Result<void> File::set_modified(std::int64_t time) {
  const FILETIME modified = to_file_time(time);
  return checked(SetFileTime(handle_of(*this), nullptr, nullptr, &modified))
      .map_error(doing("setting the time of", path_));
}

Result<void> File::sync() {
  return checked(FlushFileBuffers(handle_of(*this))).map_error(doing("writing to", path_));
}

Result<void> File::close() {
  return checked(native_ == kClosed || CloseHandle(reinterpret_cast<HANDLE>(std::exchange(native_, kClosed))))
      .map_error(doing("writing to", path_));
}

void keep_from_children(File::Native native) {
  SetHandleInformation(reinterpret_cast<HANDLE>(native), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace qob
