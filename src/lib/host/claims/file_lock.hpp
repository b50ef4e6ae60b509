#pragma once

#include <optional>

#include "base/result.hpp"
#include "host/file.hpp"

namespace qob {

/// An advisory lock among processes and threads. It ends with the object, or with a process that is killed.
class FileLock {
 public:
  /// Waits for the right to change `file`, which need not exist and may be replaced meanwhile. Its folder must exist.
  /// Files of one folder may share their lock, so hold one at a time.
  static Result<FileLock> acquire(const Path& file);
  /// The same right without waiting: none while another holds it.
  static Result<std::optional<FileLock>> try_acquire(const Path& file);

 private:
  explicit FileLock(File handle) : handle_(std::move(handle)) {}

  File handle_;
};

}  // namespace qob
