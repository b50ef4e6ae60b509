#pragma once

#include <cstdint>
#include <functional>

namespace qob {

/// Makes Ctrl-C and a request to end run the pending clean-ups, newest first, before they end the process as they
/// would have. A broken pipe or a limit on file sizes no longer ends the process. `main` calls it once, after it
/// has its console: Windows forgets the handlers when that changes.
void handle_interrupts();

/// Ends the process without destroying static objects, which other threads may still use. Like a return from `main`,
/// it gives way to an interrupt that has arrived.
[[noreturn]] void exit_at_once(int code);

/// Ends the process with `code` while its threads may still be at work, holding claims or children, as the window does
/// with its long commands: first the children, but for those that are to outlive it (`Command::outlives_program`), and
/// then the clean-ups that hold at every end. What it handed to a child that goes on stays, as at `exit_at_once`.
[[noreturn]] void exit_ending_work(int code);

/// Never returns once an interrupt has arrived. Ctrl-C ends the children too, which is no failure to react to.
void give_way_to_an_interrupt();

/// Which ends of the process run a clean-up: an interrupt, or `exit_ending_work` too, for what this process alone
/// holds, such as the lock file of a claim.
enum class CleanupAt { Interrupt, EveryEnd };

/// While it lives, `action` runs if the process is interrupted: on an ordinary thread, beside the others.
class InterruptCleanup {
 public:
  InterruptCleanup() = default;
  explicit InterruptCleanup(std::function<void()> action, CleanupAt at = CleanupAt::Interrupt);
  InterruptCleanup(InterruptCleanup&& other) noexcept;
  InterruptCleanup& operator=(InterruptCleanup&& other) noexcept;
  ~InterruptCleanup();

 private:
  std::uint64_t id_ = 0;
};

/// While it lives, the clean-ups do not begin; once they have begun, its thread goes no further. For short steps only.
class UninterruptedStep {
 public:
  UninterruptedStep();
  UninterruptedStep(const UninterruptedStep&) = delete;
  UninterruptedStep& operator=(const UninterruptedStep&) = delete;
  ~UninterruptedStep();
};

/// While it lives, Ctrl-C does not end this process: it is meant for a child that shares the console. The Ctrl-C is
/// noted all the same, for a child whose work is a step of this process's own.
class KeyboardLeftToChild {
 public:
  KeyboardLeftToChild();
  KeyboardLeftToChild(const KeyboardLeftToChild&) = delete;
  KeyboardLeftToChild& operator=(const KeyboardLeftToChild&) = delete;
  ~KeyboardLeftToChild();

  /// Whether Ctrl-C came meanwhile, or the child's exit `status` says that it ended by it: the child may end before
  /// this process has seen the same Ctrl-C.
  [[nodiscard]] bool interrupted(std::uint32_t status) const;

 private:
  std::uint64_t interrupts_before_;
};

/// Takes a Ctrl-C that a child had as this process's own: the process ends as that Ctrl-C would have ended it, and this
/// returns only when it is ending by `exit` already.
void take_keyboard_interrupt();

}  // namespace qob
