#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>

// The processes of this user as /proc shows them, for the files of this folder that end them.
namespace qob::posix {

/// Each process with the moment that it started, which tells it apart from a later one with the same id.
using ProcessesToEnd = std::map<pid_t, std::uint64_t>;

/// Ticks after boot; absent for a process that is gone.
std::optional<std::uint64_t> start_of(pid_t process);

/// Ends the processes with all that they started, and waits a while for them to be gone: first it stops them all, so
/// that none can start another unseen, then it asks them to end, and in the end it kills what is left.
void end_process_trees(ProcessesToEnd ending);

}  // namespace qob::posix
