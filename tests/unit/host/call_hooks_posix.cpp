#include "call_hooks_posix.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <utility>

namespace qob::test {
namespace {

struct FlockHook {
  int operation = 0;
  Moment moment = Moment::Before;
  std::function<void()> run;
};

struct OpenHook {
  std::function<bool(std::string_view, int)> matches;
  std::function<void()> run;
};

std::mutex hooks_mutex;
std::optional<FlockHook> flock_hook;
std::optional<OpenHook> open_hook;
std::atomic<int> exclusive_flock_calls = 0;
std::atomic<bool> proc_hidden = false;

/// The hook that the call meets, taken out first, so that calls of its own go on as ever.
std::function<void()> take_flock_hook(int operation, Moment moment) {
  const std::scoped_lock lock(hooks_mutex);
  if (!flock_hook || (operation & flock_hook->operation) == 0 || flock_hook->moment != moment) {
    return {};
  }
  return std::exchange(flock_hook, std::nullopt)->run;
}

std::function<void()> take_open_hook(std::string_view path, int flags) {
  const std::scoped_lock lock(hooks_mutex);
  if (!open_hook || !open_hook->matches(path, flags)) {
    return {};
  }
  return std::exchange(open_hook, std::nullopt)->run;
}

}  // namespace

void at_next_flock(int operation, Moment moment, std::function<void()> hook) {
  const std::scoped_lock lock(hooks_mutex);
  flock_hook = FlockHook{.operation = operation, .moment = moment, .run = std::move(hook)};
}

void before_next_open(std::function<bool(std::string_view, int)> matches, std::function<void()> hook) {
  const std::scoped_lock lock(hooks_mutex);
  open_hook = OpenHook{.matches = std::move(matches), .run = std::move(hook)};
}

bool hooks_ran() {
  const std::scoped_lock lock(hooks_mutex);
  return !flock_hook && !open_hook;
}

void drop_hooks() {
  const std::scoped_lock lock(hooks_mutex);
  flock_hook.reset();
  open_hook.reset();
}

int exclusive_flocks() {
  return exclusive_flock_calls;
}

ProcHidden::ProcHidden() {
  proc_hidden = true;
}

ProcHidden::~ProcHidden() {
  proc_hidden = false;
}

}  // namespace qob::test

// These come before the C library's own for every call in this program.

extern "C" int flock(int handle, int operation) noexcept {
  using namespace qob::test;
  if ((operation & LOCK_EX) != 0) {
    ++exclusive_flock_calls;
  }
  if (const auto hook = take_flock_hook(operation, Moment::Before)) {
    hook();
  }
  const int result = static_cast<int>(::syscall(SYS_flock, handle, operation));
  const int error = errno;
  if (const auto hook = take_flock_hook(operation, Moment::After)) {
    hook();
  }
  errno = error;
  return result;
}

extern "C" int open(const char* path, int flags, ...) {
  using namespace qob::test;
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  if (proc_hidden && std::string_view(path).starts_with("/proc/")) {
    errno = ENOENT;
    return -1;
  }
  if (const auto hook = take_open_hook(path, flags)) {
    hook();
  }
  return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}
