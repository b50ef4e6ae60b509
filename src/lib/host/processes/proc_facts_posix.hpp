#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  /// Asleep in the kernel, where a stop waits until it wakes: a parent in vfork waits so until its child's program has
  /// started.
  bool uninterruptible = false;
  bool kernel_thread = false;
  /// Counting the first even once it has ended, while others run.
  int threads = 1;
};

std::optional<ProcStat> parse_proc_stat(std::string_view text);

/// The real and the effective user in /proc/ID/status.
std::optional<std::pair<uid_t, uid_t>> parse_users(std::string_view status);

/// The file of /proc/ID that `directory` holds open, read with the fewest calls; absent when it cannot be read.
std::optional<std::string> read_proc_file(int directory, const char* name);

std::optional<ProcStat> read_proc_stat(pid_t process);

/// The ids that /proc shows, ended or not.
std::vector<pid_t> process_ids();
/// The same, absent where /proc could not be read to its end.
std::optional<std::vector<pid_t>> listed_process_ids();

/// The id last given to a process or thread of this PID namespace: while it stays the same, none has started.
std::optional<pid_t> last_id_given_out();
/// The highest id that a process may have, after which they are given out from the lowest again.
std::optional<pid_t> highest_id();
/// Whether the id is a process's rather than one of the other threads of a process, which /proc shows too when asked
/// for them by id. True where it cannot be told, as of one that is gone.
bool is_process_id(pid_t id);

/// Ticks after boot; absent for a process that is gone.
std::optional<std::uint64_t> start_of(pid_t process);

/// The PID namespace that the process is in; absent when it is gone or not this user's to see.
std::optional<std::uint64_t> pid_namespace_of(pid_t process);

/// The value of a variable in an environment as /proc/ID/environ holds it, each variable ended by a NUL.
std::optional<std::string> variable_in(std::string_view environment, std::string_view name);

}  // namespace qob::posix
