#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "base/scope_exit.hpp"
#include "host/calls_posix.hpp"
#include "host/native.hpp"

namespace qob {
namespace {

using namespace posix;

/// The pointers are good as long as `texts` is.
std::vector<char*> null_terminated(Strings& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

void redirect(posix_spawn_file_actions_t& actions, int target, Stream stream, const std::optional<File>& pipe) {
  if (pipe) {
    ::posix_spawn_file_actions_adddup2(&actions, descriptor(*pipe), target);
  } else if (stream != Stream::Inherit) {
    ::posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_RDWR, 0);
  }
}

/// Nothing that this program blocks or ignores reaches the child, except what its own starter wanted ignored: under
/// nohup, the children too must outlive the terminal.
void reset_signals(posix_spawnattr_t& attributes) {
  sigset_t signals;
  ::sigemptyset(&signals);
  ::posix_spawnattr_setsigmask(&attributes, &signals);
  ::sigfillset(&signals);
  for (const int number : kEndingSignals) {
    if (is_ignored(number)) {
      ::sigdelset(&signals, number);
    }
  }
  ::posix_spawnattr_setsigdefault(&attributes, &signals);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

}  // namespace

Result<native::Pipe> native::create_pipe() {
  int ends[2];
  QOB_CHECK(checked(::pipe2(ends, O_CLOEXEC)));
  return Pipe{.reader = File(ends[0]), .writer = File(ends[1])};
}

Result<std::intptr_t> native::start_process(const Command& command, const Launch& launch) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  const ScopeExit release([&] {
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
  });

  reset_signals(attributes);
  redirect(actions, STDIN_FILENO, command.input, std::nullopt);
  redirect(actions, STDOUT_FILENO, command.output, launch.output);
  redirect(actions, STDERR_FILENO, command.errors, launch.errors);
  if (!command.directory.empty()) {
    ::posix_spawn_file_actions_addchdir_np(&actions, c_path(command.directory));
  }

  Strings arguments = command.arguments;
  arguments.insert(arguments.begin(), launch.program.text());
  Strings variables;
  for (const auto& [name, value] : launch.environment) {
    variables.push_back(name + "=" + value);
  }

  pid_t child = 0;
  if (const int code = ::posix_spawn(&child, c_path(launch.program), &actions, &attributes,
                                     null_terminated(arguments).data(), null_terminated(variables).data())) {
    return fail(os_error(code));
  }
  return child;
}

std::uint32_t native::process_id(std::intptr_t process) {
  return static_cast<std::uint32_t>(process);
}

Result<std::uint32_t> native::finish_process(std::intptr_t process) {
  int status = 0;
  QOB_CHECK(checked(uninterrupted([&] { return ::waitpid(static_cast<pid_t>(process), &status, 0); })));
  return WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
}

void native::abandon_process(std::intptr_t process) {
  // A child that nobody waits for stays in the process table.
  std::thread([process] { (void)finish_process(process); }).detach();
}

std::vector<Path> native::system_program_directories() {
  return {};
}

std::uint32_t current_process_id() {
  return static_cast<std::uint32_t>(::getpid());
}

Strings program_arguments(int argc, char** argv) {
  return Strings(argv + std::min(argc, 1), argv + argc);
}

}  // namespace qob
