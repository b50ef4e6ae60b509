#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include "base/result.hpp"
#include "host/file.hpp"

namespace qob {

/// The right to work on a place that several runs of qob may share, such as a tool's folder or a download: one
/// process at a time has it, and it ends with the object or with a process that is killed. Unlike `FileLock` it is of
/// the place alone, and leaves nothing there once it ends, unless its holder was killed.
class WorkClaim {
 public:
  /// Waits while another holds the claim on `place`, whose folder must exist, and calls `on_wait` once before it does.
  /// Fails when `stop` is requested meanwhile.
  static Result<WorkClaim> take(const Path& place, const std::function<void()>& on_wait, const std::stop_token& stop);
  /// The claim without waiting: none while another holds it.
  static Result<std::optional<WorkClaim>> try_take(const Path& place);

  WorkClaim(WorkClaim&& other) noexcept;
  WorkClaim& operator=(WorkClaim&& other) noexcept;
  ~WorkClaim();

 private:
  WorkClaim(Path lock, File handle) : lock_(std::move(lock)), handle_(std::move(handle)) {}
  void let_go();

  /// Empty once let go.
  Path lock_;
  File handle_;
};

}  // namespace qob
