#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The processes of this user as /proc shows them, for the files of this folder that end them.
namespace qob::posix {

/// Each process with the moment that it started, which tells it apart from a later one with the same id.
using ProcessesToEnd = std::map<pid_t, std::uint64_t>;

/// Ticks after boot; absent for a process that is gone.
std::optional<std::uint64_t> start_of(pid_t process);

/// Absent for a process that is gone.
std::optional<pid_t> parent_of(pid_t process);

/// The name that the process gave itself or that its program gave it; absent for a process that is gone.
std::optional<std::string> name_of(pid_t process);

/// Every process that has not ended, with the moment that it started.
ProcessesToEnd living_processes();

/// Stops the processes and all that they started, until none of them can start another, and adds those.
void stop_process_trees(ProcessesToEnd& ending);

/// Kills the processes, stopped or not, and waits a while for them to be gone.
void kill_processes(const ProcessesToEnd& ending);

/// Ends the processes with all that they started, and waits a while for them to be gone: first it stops them all, so
/// that none can start another unseen, then it asks them to end, and in the end it kills what is left.
void end_process_trees(ProcessesToEnd ending);

}  // namespace qob::posix
