#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include "base/result.hpp"
#include "host/file.hpp"
#include "host/processes/interrupt.hpp"

namespace qob {

/// What a claim is the right to do. One place can be claimed for several of them at once, as a tool's archive that is
/// downloaded into the tools folder is named like the tool: claims of different kinds never share a lock.
enum class ClaimKind {
  Tool,          ///< installing one version of a tool into its folder
  Download,      ///< downloading a file, or copying one into the downloads folder
  Prerequisite,  ///< installing Git or Python into the tools folder
  Environment,   ///< making or changing a Python environment
  Installation,  ///< installing, repairing, renaming or removing one installation
  Entry,         ///< keeping a pending entry that the run which wrote it is still to finish or take back
};

/// The right to work on a place that several runs of qob may share, such as a tool's folder or a download: one
/// process at a time has it, and it ends with the object or with a process that is killed. Unlike `FileLock` it is of
/// the place alone, and leaves nothing there once it ends, nor when Ctrl-C or a request to end takes its holder down:
/// only a killed holder leaves its lock file, which the next claim of the place takes and takes away. Which claims a
/// run takes, and in which order, is written in `claims.md` beside this file.
class WorkClaim {
 public:
  /// Waits while another holds the claim of `kind` on `place`, whose folder must exist, and calls `on_wait` once
  /// before it does. Fails when `stop` is requested meanwhile.
  static Result<WorkClaim> take(const Path& place, ClaimKind kind, const std::function<void()>& on_wait,
                                const std::stop_token& stop);
  /// The same in a folder that another run takes away once it is empty, as a clean-up does the downloads folder: the
  /// folder is made again whenever it went before the claim was had.
  static Result<WorkClaim> take_remaking_folder(const Path& place, ClaimKind kind, const std::function<void()>& on_wait,
                                                const std::stop_token& stop);
  /// The claim without waiting: none while another holds it.
  static Result<std::optional<WorkClaim>> try_take(const Path& place, ClaimKind kind);
  /// Whether another holds the claim now. Unlike `try_take` it takes nothing, so that no claim of the place fails for
  /// the look.
  static bool is_held(const Path& place, ClaimKind kind);
  /// Takes away the lock file that a killed holder left, where nobody holds the claim, in a way that never makes a
  /// claim of the place fail meanwhile.
  static void take_away_if_abandoned(const Path& place, ClaimKind kind);

  /// The file that carries the claim: hidden beside the place, and named after its kind.
  static Path lock_file(const Path& place, ClaimKind kind);

  WorkClaim(WorkClaim&& other) noexcept;
  WorkClaim& operator=(WorkClaim&& other) noexcept;
  ~WorkClaim();

 private:
  WorkClaim(Path lock, File handle);
  static Result<std::optional<WorkClaim>> try_take_lock(const Path& lock);
  /// Takes the lock file away where the system does not do so as the handle closes.
  static void remove_lock_file(const Path& lock);

  /// Empty once let go.
  Path lock_;
  File handle_;
  /// Ends before the lock file goes, so that no interrupt takes away the file of the claim's next holder.
  InterruptCleanup at_interrupt_;
};

}  // namespace qob
