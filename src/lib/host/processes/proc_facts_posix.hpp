#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What /proc tells of a process, for the files of this folder that end processes.
namespace qob::posix {

/// A process as /proc/ID/stat shows it.
struct ProcStat {
  std::string name;
  pid_t parent = 0;
  /// Ticks after boot: with the id, it tells the process apart from a later one with the same id.
  std::uint64_t started = 0;
  bool ended = false;
  bool stopped = false;
  bool kernel_thread = false;
};

std::optional<ProcStat> read_proc_stat(pid_t process);

/// Every process that /proc shows, ended or not.
std::map<pid_t, ProcStat> process_table();

/// Ticks after boot; absent for a process that is gone.
std::optional<std::uint64_t> start_of(pid_t process);

/// The name that the process gave itself or that its program gave it; absent for a process that is gone.
std::optional<std::string> name_of(pid_t process);

/// Whether the process runs with this process's real and effective user, which root's processes do only for root.
bool is_of_this_user(pid_t process);

/// The PID namespace that the process is in; absent when it is gone or not this user's to see.
std::optional<std::uint64_t> pid_namespace_of(pid_t process);

/// The environment that the process's program started with, each variable ended by a NUL; absent when it is not this
/// user's to read. It reads empty for a moment as the process starts another program, from the end of the old one in
/// execve until the new one has its environment in place, and as the process exits.
std::optional<std::string> starting_environment_of(pid_t process);

/// The value of a variable in such an environment.
std::optional<std::string> variable_in(std::string_view environment, std::string_view name);

/// What the process holds open from descriptor 3 on, as /proc names it, such as "pipe:[4711]".
std::vector<std::string> held_beyond_standard_streams(pid_t process);

/// Whether the process holds `what` open, as /proc names it.
bool holds_open(pid_t process, const std::string& what);

}  // namespace qob::posix
