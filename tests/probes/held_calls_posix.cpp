// Preloaded into qob, this holds one call of the program at a moment that a test names: the start of the first
// program whose path holds HELD_START_PROGRAM (in the child, between its fork and its program), the removal of the
// first file called HELD_REMOVAL, the renaming of the first file or folder called HELD_RENAMING, or of the first to the
// name HELD_RENAMING_TO, the making of the first folder called HELD_MAKING, or the first opening of the file at the
// path HELD_OPENING. The process that is held writes its id into the new file HELD_MARK first, and goes on once the
// test empties that file. So a test can end qob, or run another beside it, at a moment that is otherwise over too soon
// to be met.
//
// Two more holds have marks of their own, so that one run can be held at both, and let go within a fraction of a
// millisecond, since a test may race the clock's tick between them: the first listing of the processes in /proc
// (HELD_PROCESS_LISTING names its mark), and the first signal numbered HELD_SIGNAL that it sends to another process,
// by its id or through a handle (its mark is HELD_SIGNAL_MARK).
//
// Without holding anything, HELD_SIGNALS_LOG names a file to which each signal but 0 that it sends to another process
// adds a line, "ID NUMBER", so that a test sees every process that was signalled, however briefly. With
// HELD_BOOT_CLOCK_STILL set, the clock since boot stands at its first tick, so that every process seems to have
// started in the tick that is now. With HELD_START_AS_IDS_ARE_READ set, each opening of /proc/loadavg, which tells the
// id last given out, first starts a process that exits at once: between any two readings another id was given out.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Execve = int (*)(const char*, char* const[], char* const[]);
using Unlink = int (*)(const char*);
using Rename = int (*)(const char*, const char*);
using Mkdir = int (*)(const char*, mode_t);
using Opendir = DIR* (*)(const char*);
using Open = int (*)(const char*, int, ...);
using Openat = int (*)(int, const char*, int, ...);
using Syscall = long (*)(long, ...);
using Kill = int (*)(pid_t, int);
using ClockGettime = int (*)(clockid_t, timespec*);

// Looked up before any fork: between a fork and its program, a child of a process with threads may only make the calls
// that a signal handler may make.
Execve real_execve = nullptr;
Unlink real_unlink = nullptr;
Rename real_rename = nullptr;
Mkdir real_mkdir = nullptr;
Opendir real_opendir = nullptr;
Open real_open = nullptr;
Openat real_openat = nullptr;
Syscall real_syscall = nullptr;
Kill real_kill = nullptr;
ClockGettime real_clock_gettime = nullptr;
const char* held_program = nullptr;
const char* held_removal = nullptr;
const char* held_renaming = nullptr;
const char* held_renaming_to = nullptr;
const char* held_making = nullptr;
const char* held_opening = nullptr;
const char* mark = nullptr;
const char* listing_mark = nullptr;
long held_signal = 0;
const char* signal_mark = nullptr;
const char* signals_log = nullptr;
bool boot_clock_still = false;
bool start_as_ids_are_read = false;

/// Run again by a call that comes before this library's constructor, from the constructor of another.
__attribute__((constructor)) void look_up() {
  real_execve = reinterpret_cast<Execve>(dlsym(RTLD_NEXT, "execve"));
  real_unlink = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
  real_rename = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  real_mkdir = reinterpret_cast<Mkdir>(dlsym(RTLD_NEXT, "mkdir"));
  held_program = std::getenv("HELD_START_PROGRAM");
  held_removal = std::getenv("HELD_REMOVAL");
  held_renaming = std::getenv("HELD_RENAMING");
  held_renaming_to = std::getenv("HELD_RENAMING_TO");
  held_making = std::getenv("HELD_MAKING");
  held_opening = std::getenv("HELD_OPENING");
  mark = std::getenv("HELD_MARK");
  real_opendir = reinterpret_cast<Opendir>(dlsym(RTLD_NEXT, "opendir"));
  real_open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
  real_openat = reinterpret_cast<Openat>(dlsym(RTLD_NEXT, "openat"));
  real_syscall = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
  real_kill = reinterpret_cast<Kill>(dlsym(RTLD_NEXT, "kill"));
  listing_mark = std::getenv("HELD_PROCESS_LISTING");
  const char* signal = std::getenv("HELD_SIGNAL");
  held_signal = signal ? std::atol(signal) : 0;
  signal_mark = std::getenv("HELD_SIGNAL_MARK");
  signals_log = std::getenv("HELD_SIGNALS_LOG");
  real_clock_gettime = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
  boot_clock_still = std::getenv("HELD_BOOT_CLOCK_STILL") != nullptr;
  start_as_ids_are_read = std::getenv("HELD_START_AS_IDS_ARE_READ") != nullptr;
}

bool is_named(const char* path, const char* name) {
  const char* slash = std::strrchr(path, '/');
  return name && std::strcmp(slash ? slash + 1 : path, name) == 0;
}

/// Holds the first call that comes here with `held`, and lets every later one go by.
void hold_the_first(const char* held = mark, long poll_nanoseconds = 10'000'000) {
  const int made = held ? real_open(held, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
  if (made == -1) {
    return;
  }
  char digits[16];
  char* first = digits + sizeof digits;
  for (pid_t rest = ::getpid(); rest > 0; rest /= 10) {
    *--first = static_cast<char>('0' + rest % 10);
  }
  (void)::write(made, first, static_cast<std::size_t>(digits + sizeof digits - first));
  ::close(made);
  struct stat written {};
  while (::stat(held, &written) == 0 && written.st_size > 0) {
    const timespec moment{.tv_sec = 0, .tv_nsec = poll_nanoseconds};
    ::nanosleep(&moment, nullptr);
  }
}

constexpr long kQuickly = 50'000;

bool is_proc(const char* path) {
  return path && (std::strcmp(path, "/proc") == 0 || std::strcmp(path, "/proc/") == 0);
}

void hold_an_opening_of(const char* path, int flags) {
  if (is_proc(path) && (flags & O_DIRECTORY) != 0) {
    hold_the_first(listing_mark, kQuickly);
  }
  if (held_opening && path && std::strcmp(path, held_opening) == 0) {
    hold_the_first();
  }
  if (start_as_ids_are_read && path && std::strcmp(path, "/proc/loadavg") == 0) {
    if (const pid_t started = ::fork(); started == 0) {
      ::_exit(0);
    } else if (started > 0) {
      ::waitpid(started, nullptr, 0);
    }
  }
}

/// The process that a handle, a folder in /proc, stands for.
pid_t process_of_handle(long handle) {
  char link[32];
  char target[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%ld", handle);
  const auto length = ::readlink(link, target, sizeof target - 1);
  target[length < 0 ? 0 : length] = '\0';
  return std::strncmp(target, "/proc/", 6) == 0 ? static_cast<pid_t>(std::atol(target + 6)) : 0;
}

void hold_a_signal(pid_t process, long number) {
  if (signals_log && number != 0) {
    const int log = real_open(signals_log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%d %ld\n", process, number);
    (void)::write(log, line, static_cast<std::size_t>(length));
    ::close(log);
  }
  if (held_signal != 0 && number == held_signal) {
    hold_the_first(signal_mark, kQuickly);
  }
}

/// The mode comes only with O_CREAT or O_TMPFILE.
mode_t mode_in(int flags, va_list& rest) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" int execve(const char* path, char* const arguments[], char* const environment[]) {
  if (held_program && std::strstr(path, held_program)) {
    hold_the_first();
  }
  return real_execve(path, arguments, environment);
}

extern "C" int unlink(const char* path) {
  if (is_named(path, held_removal)) {
    hold_the_first();
  }
  return real_unlink(path);
}

extern "C" int rename(const char* from, const char* to) {
  if (is_named(from, held_renaming) || is_named(to, held_renaming_to)) {
    hold_the_first();
  }
  return real_rename(from, to);
}

extern "C" int mkdir(const char* path, mode_t mode) {
  if (!real_mkdir) {
    look_up();
  }
  if (is_named(path, held_making)) {
    hold_the_first();
  }
  return real_mkdir(path, mode);
}

extern "C" DIR* opendir(const char* path) {
  if (!real_opendir) {
    look_up();
  }
  if (is_proc(path)) {
    hold_the_first(listing_mark, kQuickly);
  }
  return real_opendir(path);
}

extern "C" int open(const char* path, int flags, ...) {
  if (!real_open) {
    look_up();
  }
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = mode_in(flags, rest);
  va_end(rest);
  hold_an_opening_of(path, flags);
  return real_open(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
  if (!real_openat) {
    look_up();
  }
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = mode_in(flags, rest);
  va_end(rest);
  hold_an_opening_of(path, flags);
  return real_openat(folder, path, flags, mode);
}

// The same calls where files are 64 bits wide everywhere, as on every host that these tests run on.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
extern "C" int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

// A signal through a handle is sent through `syscall`, where the C library has no call of its own for it.
extern "C" long syscall(long number, ...) {
  if (!real_syscall) {
    look_up();
  }
  va_list rest;
  va_start(rest, number);
  long arguments[6];
  for (long& argument : arguments) {
    argument = va_arg(rest, long);
  }
  va_end(rest);
  if (number == SYS_pidfd_send_signal) {
    hold_a_signal(process_of_handle(arguments[0]), arguments[1]);
  }
  return real_syscall(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
}

extern "C" int kill(pid_t process, int number) {
  if (!real_kill) {
    look_up();
  }
  if (process != ::getpid()) {
    hold_a_signal(process, number);
  }
  return real_kill(process, number);
}

extern "C" int clock_gettime(clockid_t clock, timespec* now) {
  if (!real_clock_gettime) {
    look_up();
  }
  if (boot_clock_still && clock == CLOCK_BOOTTIME) {
    *now = timespec{};
    return 0;
  }
  return real_clock_gettime(clock, now);
}
