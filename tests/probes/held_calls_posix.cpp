// Preloaded into qob, this holds one call of the program at a moment that a test names: the start of the first
// program whose path holds HELD_START_PROGRAM (in the child, between its fork and its program), the removal of the
// first file called HELD_REMOVAL, or the renaming of the first file or folder called HELD_RENAMING. The process that is
// held writes its id into the new file HELD_MARK first, and goes on once the test empties that file. So a test can end
// qob, or run another beside it, at a moment that is otherwise over too soon to be met.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Execve = int (*)(const char*, char* const[], char* const[]);
using Unlink = int (*)(const char*);
using Rename = int (*)(const char*, const char*);

// Looked up before any fork: between a fork and its program, a child of a process with threads may only make the calls
// that a signal handler may make.
Execve real_execve = nullptr;
Unlink real_unlink = nullptr;
Rename real_rename = nullptr;
const char* held_program = nullptr;
const char* held_removal = nullptr;
const char* held_renaming = nullptr;
const char* mark = nullptr;

__attribute__((constructor)) void look_up() {
  real_execve = reinterpret_cast<Execve>(dlsym(RTLD_NEXT, "execve"));
  real_unlink = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
  real_rename = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  held_program = std::getenv("HELD_START_PROGRAM");
  held_removal = std::getenv("HELD_REMOVAL");
  held_renaming = std::getenv("HELD_RENAMING");
  mark = std::getenv("HELD_MARK");
}

bool is_named(const char* path, const char* name) {
  const char* slash = std::strrchr(path, '/');
  return name && std::strcmp(slash ? slash + 1 : path, name) == 0;
}

/// Holds the first call that comes here, and lets every later one go by.
void hold_the_first() {
  const int made = mark ? ::open(mark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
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
  while (::stat(mark, &written) == 0 && written.st_size > 0) {
    const timespec moment{.tv_sec = 0, .tv_nsec = 10'000'000};
    ::nanosleep(&moment, nullptr);
  }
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
  if (is_named(from, held_renaming)) {
    hold_the_first();
  }
  return real_rename(from, to);
}
