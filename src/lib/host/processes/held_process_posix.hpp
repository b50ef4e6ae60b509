#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/file.hpp"
#include "host/processes/proc_facts_posix.hpp"

// Every process that this program signals without having started it is held from the first look at it: whatever is
// read of it, and whatever it is sent, is of the process that had the id then, or of none, never of a later one that
// took the id after it ended.
namespace qob::posix {

class HeldProcess {
 public:
  /// Absent when no process has the id.
  static std::optional<HeldProcess> hold(pid_t id);

  [[nodiscard]] pid_t id() const { return id_; }
  /// Whether the process is there still, as an ended one waiting for its parent too, which keeps its id from others.
  [[nodiscard]] bool lives() const;
  /// Whether it has ended, or is gone.
  [[nodiscard]] bool has_ended() const;
  [[nodiscard]] std::optional<ProcStat> stat() const;
  /// Whether it runs with this process's real and effective user, which root's processes do only for root.
  [[nodiscard]] bool is_of_this_user() const;
  /// The environment that its program started with; absent when it is not this user's to read, and empty for a
  /// moment as it starts another program, from the end of the old one until the new one has its own, and as it exits.
  [[nodiscard]] std::optional<std::string> environment() const;
  /// False when it is gone, or not this process's to signal.
  [[nodiscard]] bool signal(int number) const;
  /// A descriptor that polls readable once the process has ended; -1 on a kernel without one.
  [[nodiscard]] int pollable() const;

 private:
  HeldProcess(pid_t id, std::optional<File> handle, File directory)
      : id_(id), handle_(std::move(handle)), directory_(std::move(directory)) {}

  pid_t id_;
  /// Absent where the kernel has no handles on processes: then its folder in /proc holds it, and the start is
  /// checked just before each signal.
  std::optional<File> handle_;
  File directory_;
  std::uint64_t started_ = 0;
};

/// Looks at every process that /proc shows, each held before anything of it is read, with its stat as it is then.
/// Whatever the visitor does not take out of `held` is let go as soon as it returns: a machine may have more processes
/// than this one may hold open.
void visit_processes(const std::function<void(std::optional<HeldProcess>& held, const ProcStat& stat)>& visit);

/// Waits until each has ended, or the time is up; returns those that have not.
std::vector<const HeldProcess*> await_ends(std::vector<const HeldProcess*> processes,
                                           std::chrono::milliseconds patience);

}  // namespace qob::posix
