#pragma once

#include "base/result.hpp"
#include "host/interrupt.hpp"
#include "host/path.hpp"

namespace qob {

/// A fresh directory that goes, with all it holds, when the object does or when Ctrl-C ends the process.
class TemporaryDirectory {
 public:
  /// In the system's temporary folder, and for this user only.
  static Result<TemporaryDirectory> create();
  /// A hidden sibling of `destination`, in which to prepare what `replace` then puts there. Creates missing parents.
  static Result<TemporaryDirectory> beside(const Path& destination);
  /// Under a name of the caller's, where nothing may be yet. Windows ignores `mode`.
  static Result<TemporaryDirectory> create_at(const Path& path, unsigned mode = 0777);

  TemporaryDirectory(TemporaryDirectory&& other) noexcept;
  TemporaryDirectory& operator=(TemporaryDirectory&& other) noexcept;
  ~TemporaryDirectory();

  [[nodiscard]] const Path& path() const { return path_; }

  /// Takes the place of `destination`, which at no moment holds a part of either tree. A failure leaves it as it was.
  Result<void> replace(const Path& destination);

 private:
  explicit TemporaryDirectory(Path path);

  Path path_;
  InterruptCleanup cleanup_;
};

}  // namespace qob
