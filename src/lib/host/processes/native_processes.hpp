#pragma once

#include <cstdint>
#include <vector>

#include "host/files.hpp"
#include "host/processes/process.hpp"

// What the portable files of this folder need from each host's own, and the other way round. Not for other folders.
namespace qob::native {

/// What `start_process` needs besides the command.
struct Launch {
  /// Absolute.
  Path program;
  Variables environment;
  /// The write ends for the streams that are pipes.
  std::optional<File> output;
  std::optional<File> errors;
};

struct Pipe {
  File reader;
  File writer;
};

Result<Pipe> create_pipe();
/// Returns a process id or a HANDLE, which goes to `finish_process` or to `abandon_process`.
Result<std::intptr_t> start_process(const Command& command, const Launch& launch);
std::uint32_t process_id(std::intptr_t process);
/// Waits until the process has ended, but keeps its id from being given to another one.
void await_exit(std::intptr_t process);
/// Waits for the exit code.
Result<std::uint32_t> finish_process(std::intptr_t process);
void abandon_process(std::intptr_t process);
/// Ends the processes with all that they started, and waits a while for them to be gone.
void end_processes(const std::vector<std::intptr_t>& processes);
/// Routes the host's interrupts to the two functions below.
void install_interrupt_handlers();
/// Whether the process is to end. If so, it no longer ends by `exit`. Safe in a signal handler.
bool accept_interrupt(bool from_keyboard);
/// Ends the process as Ctrl-C does, from another thread than the caller's, once `accept_interrupt` has been had.
void end_by_keyboard_interrupt();
/// Whether a child's exit code is that of one that Ctrl-C ended.
bool ended_by_keyboard(std::uint32_t status);
/// What an end of the process does with the children that are to outlive it (`Command::outlives_program`): an
/// interrupt ends them too, while the window that closes leaves them running, as a program that is killed does, with
/// what it handed to them.
enum class Outliving { End, Spare };
/// Runs the clean-ups, or with `Spare` those that hold at every end. The caller must then end the process: threads
/// that touch a clean-up stay blocked.
void run_interrupt_cleanups(Outliving outliving = Outliving::End);
/// Ends the children that a `ChildHandle` still holds, and theirs, before the process ends. No child starts after it.
void end_live_children(Outliving outliving);
/// As the process ends by `exit`, before its children's watch is let go: no child starts after it, while threads of its
/// work may still be going on.
void start_no_more_children();
/// As the process ends: whatever watches it to end its children once it has died ends with it.
void release_child_watch();

}  // namespace qob::native
