#pragma once

#include <sys/types.h>

// A process of its own that outlives this one by a moment, to end the children that it leaves, and theirs: the kernel
// ends a child with its parent only if the child asked for that, and no program asks it for its own children.
namespace qob::posix {

/// Forks the keeper. Only while this process has a single thread, since the keeper goes on as a copy of it.
void start_child_keeper();

/// Whether a keeper watches this process.
bool child_keeper_runs();

/// What the keeper is told of each child that is to end with this process. Safe in any thread and in a child between
/// its fork and its program, and quick.
void note_child_started(pid_t child);
void note_child_ended(pid_t child);

/// Lets the keeper end what is left and go, and waits for it, so that it does not outlive this process.
void release_child_keeper();

}  // namespace qob::posix
