#pragma once

#include <sys/types.h>

// A process of its own that outlives this one by a moment, to end the children that it leaves, and theirs: the kernel
// ends a child with its parent only if the child asked for that, and no program asks it for its own children.
namespace qob::posix {

/// Forks the keeper. Only while this process has a single thread, since the keeper goes on as a copy of it.
void start_child_keeper();

/// Whether a keeper watches this process. Once it has died, this process goes on without it.
bool child_keeper_runs();

/// In a child between its fork and its program: tells the keeper of it, and lets go of the keeper's notes, so that the
/// keeper still sees this process end while the child lives. Returns whether the keeper took the note. Safe there, and
/// quick.
bool hand_child_to_keeper();

/// Tells the keeper that it need no longer end the child. Safe in any thread, and quick.
void note_child_ended(pid_t child);

/// Lets the keeper end what is left and go, and waits for it, so that it does not outlive this process.
void release_child_keeper();

}  // namespace qob::posix
