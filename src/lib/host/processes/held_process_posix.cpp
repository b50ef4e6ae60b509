#include "host/processes/held_process_posix.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "host/calls_posix.hpp"

namespace qob::posix {
namespace {

// Called directly: the C library's own declarations of these lack C linkage in some versions.
int open_handle(pid_t id) {
  return static_cast<int>(::syscall(SYS_pidfd_open, id, 0));
}

int send_through(const File& handle, int number) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, descriptor(handle), number, nullptr, 0));
}

}  // namespace

std::optional<HeldProcess> HeldProcess::hold(pid_t id) {
  std::optional<File> handle;
  if (const int opened = open_handle(id); opened != -1) {
    handle.emplace(opened);
  } else if (errno != ENOSYS) {
    return std::nullopt;
  }
  // Opened after the handle: if the process that has the id then still lives, the folder is its.
  const auto folder = fmt::format("/proc/{}", id);
  const int directory = uninterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (directory == -1) {
    return std::nullopt;
  }
  HeldProcess held(id, std::move(handle), File(directory));
  if (!held.handle_) {
    const auto stat = held.stat();
    if (!stat) {
      return std::nullopt;
    }
    held.started_ = stat->started;
  }
  return held.lives() ? std::optional(std::move(held)) : std::nullopt;
}

bool HeldProcess::lives() const {
  if (!handle_) {
    // What /proc shows through a folder of a process that was waited for is gone with it.
    const auto stat = read_proc_file(descriptor(directory_), "stat");
    return stat.has_value();
  }
  return send_through(*handle_, 0) == 0 || errno == EPERM;
}

bool HeldProcess::has_ended() const {
  if (handle_) {
    pollfd ended{.fd = descriptor(*handle_), .events = POLLIN, .revents = 0};
    return uninterrupted([&] { return ::poll(&ended, 1, 0); }) != 0;
  }
  const auto now = stat();
  return !now || now->ended;
}

std::optional<ProcStat> HeldProcess::stat() const {
  const auto text = read_proc_file(descriptor(directory_), "stat");
  return text ? parse_proc_stat(*text) : std::nullopt;
}

bool HeldProcess::is_of_this_user() const {
  const auto status = read_proc_file(descriptor(directory_), "status");
  return status && parse_users(*status) == std::pair(::getuid(), ::geteuid());
}

std::optional<std::string> HeldProcess::environment() const {
  return read_proc_file(descriptor(directory_), "environ");
}

bool HeldProcess::signal(int number) const {
  if (handle_) {
    return send_through(*handle_, number) == 0;
  }
  const auto now = stat();
  return now && now->started == started_ && ::kill(id_, number) == 0;
}

int HeldProcess::pollable() const {
  return handle_ ? descriptor(*handle_) : -1;
}

void visit_processes(const std::function<void(std::optional<HeldProcess>& held, const ProcStat& stat)>& visit) {
  for (const pid_t id : process_ids()) {
    auto held = HeldProcess::hold(id);
    if (const auto stat = held ? held->stat() : std::nullopt) {
      visit(held, *stat);
    }
  }
}

std::vector<const HeldProcess*> await_ends(std::vector<const HeldProcess*> processes,
                                           std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    std::erase_if(processes, [](const HeldProcess* process) { return process->has_ended(); });
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (processes.empty() || left.count() <= 0) {
      return processes;
    }
    // Each handle polls readable as its process ends; one held by its folder alone is looked at again soon.
    std::vector<pollfd> handles;
    bool without_handle = false;
    for (const auto* process : processes) {
      if (process->pollable() == -1) {
        without_handle = true;
      } else {
        handles.push_back({.fd = process->pollable(), .events = POLLIN, .revents = 0});
      }
    }
    const auto wait = without_handle ? std::min<long>(left.count(), 1) : left.count();
    ::poll(handles.data(), handles.size(), static_cast<int>(wait));
  }
}

}  // namespace qob::posix
