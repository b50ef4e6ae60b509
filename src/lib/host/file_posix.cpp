#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/calls_posix.hpp"
#include "host/file.hpp"

namespace qob {
namespace {

using namespace posix;

Result<File> open_with(const Path& path, int flags, unsigned mode = 0666) {
  const int opened = uninterrupted([&] { return ::open(c_path(path), flags | O_CLOEXEC, mode); });
  QOB_CHECK(checked(opened));
  return File(opened);
}

}  // namespace

Result<File> File::open(const Path& path) {
  return open_with(path, O_RDONLY);
}

Result<File> File::create(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_TRUNC);
}

Result<File> File::create_new(const Path& path, unsigned mode) {
  return open_with(path, O_WRONLY | O_CREAT | O_EXCL, mode);
}

Result<File> File::append(const Path& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_APPEND);
}

Result<std::size_t> File::read(std::span<char> buffer) {
  const auto count = uninterrupted([&] { return ::read(descriptor(*this), buffer.data(), buffer.size()); });
  QOB_CHECK(checked(count));
  return count;
}

Result<void> File::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count = uninterrupted([&] { return ::write(descriptor(*this), bytes.data(), bytes.size()); });
    QOB_CHECK(checked(count));
    bytes.remove_prefix(count);
  }
  return {};
}

Result<void> File::seek(std::uint64_t offset) {
  return checked(::lseek(descriptor(*this), static_cast<off_t>(offset), SEEK_SET));
}

Result<std::uint64_t> File::size() const {
  struct stat status {};
  QOB_CHECK(checked(::fstat(descriptor(*this), &status)));
  return status.st_size;
}

Result<void> File::set_modified(std::int64_t time) {
  const timespec accessed_and_modified[] = {{.tv_nsec = UTIME_OMIT}, {.tv_sec = time}};
  return checked(::futimens(descriptor(*this), accessed_and_modified));
}

Result<void> File::sync() {
  return checked(uninterrupted([&] { return ::fsync(descriptor(*this)); }));
}

Result<void> File::close() {
  return native_ == kClosed ? Result<void>() : checked(::close(static_cast<int>(std::exchange(native_, kClosed))));
}

void keep_from_children(File::Native native) {
  ::fcntl(static_cast<int>(native), F_SETFD, FD_CLOEXEC);
}

}  // namespace qob
