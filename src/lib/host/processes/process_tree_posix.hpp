#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>

#include "host/processes/proc_facts_posix.hpp"

// Ending processes that /proc shows, for the files of this folder. Each is signalled only while it is the process that
// was found, never one that took its id after it ended.
namespace qob::posix {

/// Each process with the moment that it started, which tells it apart from a later one with the same id.
using ProcessesToEnd = std::map<pid_t, std::uint64_t>;

/// Sends the signal to the process if it is still the one that started at `started`. False when it is gone, or not
/// this process's to signal.
bool signal_process(pid_t process, std::uint64_t started, int signal);

/// Stops the processes, and waits a while until they are. Drops those that are gone or not this process's to stop.
void stop_processes(ProcessesToEnd& ending);

/// Stops the processes and all that they started, until none of them can start another, and adds those.
void stop_process_trees(ProcessesToEnd& ending);

/// Kills the processes, stopped or not, and waits a while for them to be gone.
void kill_processes(const ProcessesToEnd& ending);

/// Ends the processes with all that they started, and waits a while for them to be gone: first it stops them all, so
/// that none can start another unseen, then it asks them to end, and in the end it kills what is left.
void end_process_trees(ProcessesToEnd ending);

}  // namespace qob::posix
