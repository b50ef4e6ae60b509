#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>

// Ending the processes that this process started, with all that they started, for the files of this folder. Each is
// signalled only while it is the process that was found, never one that took its id after it ended.
namespace qob::posix {

/// Each process with the moment that it started, which tells it apart from a later one with the same id.
using ProcessesToEnd = std::map<pid_t, std::uint64_t>;

/// Ends the processes with all that they started, and waits a while for them to be gone: first it stops them all, so
/// that none can start another unseen, then it asks them to end, and in the end it kills what is left.
void end_process_trees(const ProcessesToEnd& ending);

}  // namespace qob::posix
