#pragma once

#include <memory>
#include <optional>

#include "base/result.hpp"
#include "host/file.hpp"
#include "host/path.hpp"
#include "host/processes/interrupt.hpp"

namespace qob {

/// A fresh directory that goes, with all it holds, when the object does or when Ctrl-C ends the process. One that a
/// killed process left goes when the next is made in the same folder.
class TemporaryDirectory {
 public:
  /// In the system's temporary folder, and for this user only. With `CleanupAt::EveryEnd` it goes too as the process
  /// ends amid its work (`exit_ending_work`), for what holds for this process alone.
  static Result<TemporaryDirectory> create(CleanupAt at = CleanupAt::Interrupt);
  /// A hidden sibling of `destination`, in which to prepare what `replace` then puts there. Creates missing parents.
  static Result<TemporaryDirectory> beside(const Path& destination);

  TemporaryDirectory(TemporaryDirectory&& other) noexcept;
  TemporaryDirectory& operator=(TemporaryDirectory&& other) noexcept;
  ~TemporaryDirectory();

  [[nodiscard]] const Path& path() const { return path_; }

  /// Takes the place of `destination`, which at no moment holds a part of either tree. A failure leaves it as it was.
  Result<void> replace(const Path& destination);
  /// The same for `tree`, a folder in this directory, which claims it until it is in place, whatever takes the place
  /// of `tree` meanwhile. What `destination` held comes in here, and goes with this directory.
  Result<void> replace_with(const Path& tree, const Path& destination);

 private:
  TemporaryDirectory(Path path, std::optional<File> claim, CleanupAt at);
  static Result<TemporaryDirectory> create_at(const Path& path, unsigned mode, CleanupAt at = CleanupAt::Interrupt);

  Path path_;
  /// Shared with the clean-up at an interrupt, which lets it go once the tree is gone: on Windows it is a file beside
  /// the tree, which would keep the folder that holds them from being empty until the process has ended.
  std::shared_ptr<std::optional<File>> claim_;
  InterruptCleanup cleanup_;
};

/// Removes what killed processes left of their temporary directories in `folder`, and the hidden directories that
/// nobody claims, such as a checkout that a removal had set aside.
void remove_abandoned_directories(const Path& folder);
/// Removes what killed processes left in `folder` as they wrote there: the drafts of files (`replace_file`), and those
/// directories too, so that every draft goes with the next file or directory made beside it.
void remove_abandoned_drafts(const Path& folder);

}  // namespace qob
