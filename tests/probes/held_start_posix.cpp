// Preloaded into qob, this holds the start of the first program whose path holds HELD_START_PROGRAM: the child writes
// its process id into the new file HELD_START_MARK, and waits between its fork and its program until it is ended. So a
// test can end qob while a child is in that state, which is otherwise over too soon to be met.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Execve = int (*)(const char*, char* const[], char* const[]);

// Looked up before any fork: between a fork and its program, a child of a process with threads may only make the calls
// that a signal handler may make.
Execve real_execve = nullptr;
const char* held_program = nullptr;
const char* mark = nullptr;

__attribute__((constructor)) void look_up() {
  real_execve = reinterpret_cast<Execve>(dlsym(RTLD_NEXT, "execve"));
  held_program = std::getenv("HELD_START_PROGRAM");
  mark = std::getenv("HELD_START_MARK");
}

}  // namespace

extern "C" int execve(const char* path, char* const arguments[], char* const environment[]) {
  if (held_program && mark && std::strstr(path, held_program)) {
    const int made = ::open(mark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made != -1) {
      char digits[16];
      char* first = digits + sizeof digits;
      for (pid_t rest = ::getpid(); rest > 0; rest /= 10) {
        *--first = static_cast<char>('0' + rest % 10);
      }
      (void)::write(made, first, static_cast<std::size_t>(digits + sizeof digits - first));
      ::close(made);
      for (;;) {
        const timespec second{.tv_sec = 1, .tv_nsec = 0};
        ::nanosleep(&second, nullptr);
      }
    }
  }
  return real_execve(path, arguments, environment);
}
