/*
 * Implements File on descriptors. Each way of opening goes through open_with, which sets
 * close-on-exec and attaches the path that later failures name. Reading, writing and the rest then
 * act on the descriptor that the File owns, until close() gives it up.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/calls_posix.hpp"
#include "host/file.hpp"

namespace qob {
namespace {

using namespace posix;

Result<File> open_with(const Path& path, int flags, std::string_view action, unsigned mode = 0666) {
  // Setting the flag within the open leaves no moment in which another thread could start a child
  // that inherits the descriptor. The mode counts only when the flags include O_CREAT, and the
  // umask still reduces it.
  const int opened = uninterrupted([&] { return ::open(c_path(path), flags | O_CLOEXEC, mode); });
  QOB_CHECK(checked(opened).map_error(doing(action, path)));
  return File(opened, path);
}

}  // namespace

Result<void> posix::check_regular(const struct stat& status) {
  if (S_ISREG(status.st_mode)) {
    return {};
  }
  if (S_ISDIR(status.st_mode)) {
    return fail(not_a_regular_file("a directory"));
  }
  // Only a status from lstat can say this; stat and fstat, as used in open_regular, describe what
  // a link leads to.
  if (S_ISLNK(status.st_mode)) {
    return fail(not_a_regular_file("a link"));
  }
  if (S_ISFIFO(status.st_mode)) {
    return fail(not_a_regular_file("a pipe"));
  }
  if (S_ISSOCK(status.st_mode)) {
    return fail(not_a_regular_file("a socket"));
  }
  return fail(not_a_regular_file("a device"));
}

Result<File> File::open(const Path& path) {
  return open_with(path, O_RDONLY, "opening");
}

Result<File> File::open_regular(const Path& path) {
  // Opening a device may already do something, so the kind is checked first. What takes the file's place meanwhile
  // is caught after the open, which does not wait for a pipe's writer.
  const auto opening = doing("opening", path);
  struct stat status {};
  QOB_CHECK(checked(::stat(c_path(path), &status)).and_then([&] { return check_regular(status); }).map_error(opening));
  // O_NOCTTY keeps a terminal that slipped in from becoming the controlling one. From here the
  // File owns the descriptor, so a failed check below also closes it.
  QOB_TRY(auto file, open_with(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, "opening"));
  QOB_CHECK(
      checked(::fstat(descriptor(file), &status)).and_then([&] { return check_regular(status); }).map_error(opening));
  // Non-blocking mode served only the open; the other status flags are read back and kept.
  QOB_CHECK(
      checked(::fcntl(descriptor(file), F_SETFL, ::fcntl(descriptor(file), F_GETFL) & ~O_NONBLOCK)).map_error(opening));
  return file;
}

Result<File> File::create(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_TRUNC, "creating");
}

Result<File> File::create_new(const Path& path, unsigned mode) {
  // With O_EXCL even a dangling link counts as existing, so nothing is created at its target.
  return open_with(path, O_WRONLY | O_CREAT | O_EXCL, "creating", mode);
}

Result<File> File::append(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_APPEND, "opening");
}

Result<std::size_t> File::read(std::span<char> buffer) {
  const auto count = uninterrupted([&] { return ::read(descriptor(*this), buffer.data(), buffer.size()); });
  // Stops a count of -1 before it could turn into a huge unsigned size.
  QOB_CHECK(checked(count).map_error(doing("reading", path_)));
  return count;
}

Result<void> File::write(std::string_view bytes) {
  // The system may take only part: if 4 of 10 bytes are accepted, the next round offers the
  // remaining 6. Bytes written before a failure stay written.
  while (!bytes.empty()) {
    const auto count = uninterrupted([&] { return ::write(descriptor(*this), bytes.data(), bytes.size()); });
    QOB_CHECK(checked(count).map_error(doing("writing to", path_)));
    bytes.remove_prefix(count);
  }
  return {};
}

Result<void> File::seek(std::uint64_t offset) {
  return checked(::lseek(descriptor(*this), static_cast<off_t>(offset), SEEK_SET)).map_error(doing("reading", path_));
}

Result<std::uint64_t> File::size() const {
  struct stat status {};
  QOB_CHECK(checked(::fstat(descriptor(*this), &status)).map_error(doing("looking at", path_)));
  return status.st_size;
}

Result<void> File::set_modified(std::int64_t time) {
  // The first element is the access time, which is left alone; the second has zero nanoseconds, so
  // the time falls on a whole second.
  const timespec accessed_and_modified[] = {{.tv_nsec = UTIME_OMIT}, {.tv_sec = time}};
  return checked(::futimens(descriptor(*this), accessed_and_modified)).map_error(doing("setting the time of", path_));
}

Result<void> File::sync() {
  return checked(uninterrupted([&] { return ::fsync(descriptor(*this)); })).map_error(doing("writing to", path_));
}

Result<void> File::close() {
  // Makes a second close, or that of a moved-from File, succeed without a system call.
  if (native_ == kClosed) {
    return {};
  }
  // Marked closed before the result is known: after a failed close the number may already belong
  // to another file, so the destructor must not try again.
  return checked(::close(static_cast<int>(std::exchange(native_, kClosed)))).map_error(doing("writing to", path_));
}

void keep_from_children(File::Native native) {
  ::fcntl(static_cast<int>(native), F_SETFD, FD_CLOEXEC);
}

}  // namespace qob
