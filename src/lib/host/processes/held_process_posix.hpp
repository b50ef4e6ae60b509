#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/processes/proc_facts_posix.hpp"

// Every process that this program signals without having started it is held from the first look at it: whatever is
// read of it, and whatever it is sent, is of the process that had the id then, or of none, never of a later one that
// took the id after it ended.
namespace qob::posix {

/// A descriptor of a process's folder in /proc for a moment, closed at its end where it was opened for it; -1 for none.
class FolderForNow {
 public:
  FolderForNow(int folder, bool owned) : folder_(folder), owned_(owned) {}
  FolderForNow(FolderForNow&& other) noexcept : folder_(std::exchange(other.folder_, -1)), owned_(other.owned_) {}
  FolderForNow& operator=(FolderForNow&&) = delete;
  ~FolderForNow();

  [[nodiscard]] int get() const { return folder_; }

 private:
  int folder_;
  bool owned_;
};

class HeldProcess {
 public:
  /// By its folder in /proc, one descriptor that the kernel ties to the process itself rather than to its id. Absent
  /// when no process has the id, or when holding it would leave this process too few descriptors for its own work.
  static std::optional<HeldProcess> hold(pid_t id);
  /// By its id and the moment that it started alone, for where no descriptor is to be had: each look and each signal
  /// checks the start just before, which only a process that took the id within the same tick of the clock passes.
  static std::optional<HeldProcess> hold_by_id(pid_t id);
  /// By its id and start from the first look, for where this process may hold no more folders: its folder is held for
  /// just that look. One that started within this tick of the clock, which a process that took its id after it could
  /// pass for, keeps its folder while a few descriptors are still free, until `settle` lets go of it a tick later;
  /// beyond those it is absent, and a look a tick later holds it.
  static std::optional<HeldProcess> hold_by_start(pid_t id);

  /// Lets go of its descriptor and holds it by its id and start from now on, where that tells it apart from any process
  /// that takes its id after it: once a tick of the clock has passed since it started, such a one starts later. Returns
  /// whether it let go of one.
  bool let_go_of_folder();
  /// Lets go of a folder that it holds beyond the limit, once it may.
  void settle();

  [[nodiscard]] pid_t id() const { return id_; }
  /// Whether the process is there still, as an ended one waiting for its parent too, which keeps its id from others.
  [[nodiscard]] bool lives() const;
  /// Whether it has ended, or is gone.
  [[nodiscard]] bool has_ended() const;
  /// As the process is: where its first thread has ended while others run, as a live thread shows it.
  [[nodiscard]] std::optional<ProcStat> stat() const;
  /// Whether it runs with this process's real and effective user, which root's processes do only for root.
  [[nodiscard]] bool is_of_this_user() const;
  /// The environment that its program started with; absent when it is not this user's to read, and empty for a
  /// moment as it starts another program, from the end of the old one until the new one has its own, and as it exits.
  [[nodiscard]] std::optional<std::string> environment() const;
  /// False when it is gone, or not this process's to signal.
  [[nodiscard]] bool signal(int number) const;
  /// The processes that its threads started and that have not been waited for; absent where they cannot be read. Once
  /// it has been sent a stop the kernel gives it no further child, so a list read after that is whole.
  [[nodiscard]] std::optional<std::vector<pid_t>> children() const;

  HeldProcess(HeldProcess&& other) noexcept;
  HeldProcess& operator=(HeldProcess&& other) noexcept;
  ~HeldProcess();

 private:
  HeldProcess(pid_t id, int folder) : id_(id), folder_(folder) {}
  /// Whatever the limit of held folders.
  static std::optional<HeldProcess> hold_by_folder(pid_t id);

  /// The file of its folder in /proc, or of its first live thread's folder where its first thread has ended.
  [[nodiscard]] std::optional<std::string> read(const char* name, bool through_live_thread) const;
  [[nodiscard]] std::optional<std::string> read_own(const char* name) const;
  /// Its own folder, or for one held by its id, one opened now and seen to be of the same process.
  [[nodiscard]] FolderForNow folder_for_now() const;
  /// Whether it still is the process that started at `started_`, for one held by its id alone.
  [[nodiscard]] bool is_the_same() const;

  pid_t id_;
  /// -1 for one held by its id alone.
  int folder_;
  std::uint64_t started_ = 0;
  /// Whether its folder is held beyond the limit, for a moment.
  bool beyond_limit_ = false;
};

/// Of the processes held by their ids, the one that /proc names as the parent in `stat`: only while that one has not
/// ended since, since then another process may have taken its id.
const HeldProcess* held_parent(const std::map<pid_t, HeldProcess>& held, const ProcStat& stat);

/// How `visit_processes` holds a process when no descriptor is to be had: not at all, by its id and start however young
/// it is, or by them once a tick has passed since it started (`hold_by_start`).
enum class WhenShort { PassOver, HoldById, HoldByStart };

using ProcessVisitor = std::function<void(std::optional<HeldProcess>& held, const ProcStat& stat)>;

/// Looks at every process that /proc shows, each held before anything of it is read, with its stat as it is then.
/// Whatever the visitor does not take out of `held` is let go as soon as it returns: a machine may have more processes
/// than this one may hold open. Returns whether it held every process that it met, as a process that it held by neither
/// its folder nor its id is not visited.
bool visit_processes(const ProcessVisitor& visit, WhenShort when_short = WhenShort::PassOver);
/// The same for the processes with these ids.
bool visit_processes(const std::vector<pid_t>& ids, const ProcessVisitor& visit, WhenShort when_short);

/// Waits until each has ended, or the time is up; returns those that have not.
std::vector<const HeldProcess*> await_ends(std::vector<const HeldProcess*> processes,
                                           std::chrono::milliseconds patience);

}  // namespace qob::posix
