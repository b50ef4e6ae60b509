#pragma once

#include <functional>
#include <string_view>

// Moments inside the calls of this program that threads meet too seldom to show what the code does there: a hook runs
// once, on the thread that makes the next call that it matches. The calls are those of every test of the program, and
// go on as ever while no hook waits for them.
namespace qob::test {

enum class Moment { Before, After };

/// At the next `flock` whose operation includes `operation`, before or after the call is made.
void at_next_flock(int operation, Moment moment, std::function<void()> hook);

/// Before the next `open` whose path and flags `matches` takes.
void before_next_open(std::function<bool(std::string_view path, int flags)> matches, std::function<void()> hook);

/// Whether each hook that was set has run.
bool hooks_ran();

/// Lets go of the hooks that have not run, so that no other test meets them.
void drop_hooks();

/// The `flock` calls that have taken or tried to take an exclusive lock so far.
int exclusive_flocks();

/// While it lives, nothing under `/proc` can be opened, as in a chroot or a container without it.
class ProcHidden {
 public:
  ProcHidden();
  ProcHidden(const ProcHidden&) = delete;
  ProcHidden& operator=(const ProcHidden&) = delete;
  ~ProcHidden();
};

}  // namespace qob::test
