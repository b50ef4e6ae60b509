#include "host/processes/held_process_posix.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

#include "base/scope_exit.hpp"
#include "base/text.hpp"
#include "host/calls_posix.hpp"

namespace qob::posix {
namespace {

constexpr int kProcessFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

/// Left for the run's own files, pipes and connections, however many processes a sweep or an interrupt holds.
constexpr rlim_t kKeptForOwnWork = 128;

std::atomic<rlim_t> held_folders = 0;

bool may_hold_another() {
  // Read once: the limit is raised as the program starts, before anything is held.
  static const rlim_t most = [] {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == -1 || limit.rlim_cur <= kKeptForOwnWork) {
      return rlim_t{0};
    }
    return limit.rlim_cur - kKeptForOwnWork;
  }();
  return held_folders < most;
}

// Called directly: the C library's own declaration lacks C linkage in some versions. A process's folder in /proc
// serves as its handle.
int send_through(int folder, int number) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, folder, number, nullptr, 0));
}

/// Through the process's folder: where the kernel lacks the call, the folder still tells whether the process that it
/// holds is there.
bool send_through_folder(int folder, pid_t id, int number) {
  if (send_through(folder, number) == 0) {
    return true;
  }
  return errno == ENOSYS && read_proc_file(folder, "stat").has_value() && ::kill(id, number) == 0;
}

/// The tick after boot that the clock is in, as /proc counts the starts of processes.
std::uint64_t this_tick() {
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  const auto per_second = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
  return static_cast<std::uint64_t>(now.tv_sec) * per_second +
         static_cast<std::uint64_t>(now.tv_nsec) * per_second / 1'000'000'000;
}

/// The names of the folders of its threads, relative to the process's own, such as "task/12/".
std::optional<std::vector<std::string>> threads_in(int process_folder) {
  const int tasks = uninterrupted([&] { return ::openat(process_folder, "task", kProcessFolderFlags); });
  DIR* listing = tasks == -1 ? nullptr : ::fdopendir(tasks);
  if (!listing) {
    if (tasks != -1) {
      ::close(tasks);
    }
    return std::nullopt;
  }
  const ScopeExit close_listing([&] { ::closedir(listing); });
  std::vector<std::string> threads;
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_name[0] != '.') {
      threads.push_back(fmt::format("task/{}/", entry->d_name));
    }
  }
  return threads;
}

/// The folder, relative to the process's own, of a thread that has not ended, other than the first.
std::optional<std::string> live_thread_in(int process_folder) {
  for (const auto& folder : threads_in(process_folder).value_or(std::vector<std::string>())) {
    const auto stat = read_proc_file(process_folder, (folder + "stat").c_str());
    const auto parsed = stat ? parse_proc_stat(*stat) : std::nullopt;
    if (parsed && !parsed->ended) {
      return folder;
    }
  }
  return std::nullopt;
}

/// Kept free of the folders that a look holds beyond the limit for a moment, for the files that it reads meanwhile: a
/// look that could not read a process's files would pass it over unseen.
constexpr int kLeftFree = 4;

bool leaves_enough_free(int descriptor) {
  static const rlim_t limit = [] {
    rlimit limit{};
    return ::getrlimit(RLIMIT_NOFILE, &limit) == -1 ? rlim_t{0} : limit.rlim_cur;
  }();
  // The system gives the lowest free number, so all below this one are taken.
  return static_cast<rlim_t>(descriptor) + kLeftFree < limit;
}

/// A process whose first thread has ended shows it so in its own files, though other threads run on.
bool first_thread_ended_before_others(const ProcStat& stat) {
  return stat.ended && stat.threads > 1;
}

}  // namespace

FolderForNow::~FolderForNow() {
  if (owned_ && folder_ != -1) {
    ::close(folder_);
  }
}

std::optional<HeldProcess> HeldProcess::hold_by_folder(pid_t id) {
  const auto path = fmt::format("/proc/{}", id);
  const int folder = uninterrupted([&] { return ::open(path.c_str(), kProcessFolderFlags); });
  if (folder == -1) {
    return std::nullopt;
  }
  ++held_folders;
  return HeldProcess(id, folder);
}

std::optional<HeldProcess> HeldProcess::hold(pid_t id) {
  return may_hold_another() ? hold_by_folder(id) : std::nullopt;
}

std::optional<HeldProcess> HeldProcess::hold_by_start(pid_t id) {
  auto held = hold_by_folder(id);
  if (!held || held->let_go_of_folder()) {
    return held;
  }
  // Just started: left unheld, it would have a tick to start others unseen, as one of a chain that starts the next
  // at once does with every tick.
  if (held->lives() && leaves_enough_free(held->folder_)) {
    held->beyond_limit_ = true;
    return held;
  }
  return std::nullopt;
}

std::optional<HeldProcess> HeldProcess::hold_by_id(pid_t id) {
  const auto stat = read_proc_stat(id);
  if (!stat) {
    return std::nullopt;
  }
  HeldProcess held(id, -1);
  held.started_ = stat->started;
  return held;
}

HeldProcess::HeldProcess(HeldProcess&& other) noexcept
    : id_(other.id_),
      folder_(std::exchange(other.folder_, -1)),
      started_(other.started_),
      beyond_limit_(std::exchange(other.beyond_limit_, false)) {}

HeldProcess& HeldProcess::operator=(HeldProcess&& other) noexcept {
  HeldProcess taken(std::move(other));
  std::swap(id_, taken.id_);
  std::swap(folder_, taken.folder_);
  std::swap(started_, taken.started_);
  std::swap(beyond_limit_, taken.beyond_limit_);
  return *this;
}

HeldProcess::~HeldProcess() {
  if (folder_ != -1) {
    ::close(folder_);
    --held_folders;
  }
}

bool HeldProcess::let_go_of_folder() {
  if (folder_ == -1) {
    return false;
  }
  // The tick is read before the process is seen to be there: one that takes its id after that starts in it or later.
  const auto now = this_tick();
  const auto text = read_own("stat");
  const auto own = text ? parse_proc_stat(*text) : std::nullopt;
  if (!own || own->started >= now || !lives()) {
    return false;
  }
  started_ = own->started;
  ::close(std::exchange(folder_, -1));
  --held_folders;
  return true;
}

void HeldProcess::settle() {
  if (beyond_limit_ && let_go_of_folder()) {
    beyond_limit_ = false;
  }
}

bool HeldProcess::is_the_same() const {
  const auto now = read_proc_stat(id_);
  return now && now->started == started_;
}

std::optional<std::string> HeldProcess::read_own(const char* name) const {
  if (folder_ != -1) {
    // What /proc shows through the folder of a process that was waited for is gone with it.
    return read_proc_file(folder_, name);
  }
  if (!is_the_same()) {
    return std::nullopt;
  }
  return read_proc_file(AT_FDCWD, fmt::format("/proc/{}/{}", id_, name).c_str());
}

FolderForNow HeldProcess::folder_for_now() const {
  if (folder_ != -1) {
    return FolderForNow(folder_, false);
  }
  FolderForNow opened(uninterrupted([&] { return ::open(fmt::format("/proc/{}", id_).c_str(), kProcessFolderFlags); }),
                      true);
  const auto text = opened.get() == -1 ? std::nullopt : read_proc_file(opened.get(), "stat");
  const auto now = text ? parse_proc_stat(*text) : std::nullopt;
  return now && now->started == started_ ? std::move(opened) : FolderForNow(-1, false);
}

std::optional<std::string> HeldProcess::read(const char* name, bool through_live_thread) const {
  if (!through_live_thread) {
    return read_own(name);
  }
  const auto folder = folder_for_now();
  const auto thread = folder.get() == -1 ? std::nullopt : live_thread_in(folder.get());
  return thread ? read_proc_file(folder.get(), (*thread + name).c_str()) : read_own(name);
}

bool HeldProcess::lives() const {
  if (folder_ == -1) {
    return is_the_same();
  }
  if (send_through(folder_, 0) == 0 || errno == EPERM) {
    return true;
  }
  return errno == ENOSYS && read_own("stat").has_value();
}

bool HeldProcess::has_ended() const {
  const auto now = stat();
  return !now || now->ended;
}

std::optional<ProcStat> HeldProcess::stat() const {
  const auto text = read_own("stat");
  auto stat = text ? parse_proc_stat(*text) : std::nullopt;
  if (stat && first_thread_ended_before_others(*stat)) {
    // Its id, parent and start stay the first thread's; what it does now, a live thread's.
    const auto thread_text = read("stat", true);
    if (const auto thread = thread_text ? parse_proc_stat(*thread_text) : std::nullopt) {
      stat->ended = thread->ended;
      stat->stopped = thread->stopped;
      stat->uninterruptible = thread->uninterruptible;
    }
  }
  return stat;
}

bool HeldProcess::is_of_this_user() const {
  auto status = read_own("status");
  // A live thread's users are the process's: the first thread's stay as they were when it ended.
  if (status && status->find("\nState:\tZ") != std::string::npos) {
    if (const auto text = read_own("stat")) {
      const auto stat = parse_proc_stat(*text);
      status = read("status", stat && first_thread_ended_before_others(*stat));
    }
  }
  return status && parse_users(*status) == std::pair(::getuid(), ::geteuid());
}

std::optional<std::string> HeldProcess::environment() const {
  auto environment = read_own("environ");
  // The first thread that has ended has no memory left to show.
  if (!environment || environment->empty()) {
    if (const auto text = read_own("stat")) {
      if (const auto stat = parse_proc_stat(*text); stat && first_thread_ended_before_others(*stat)) {
        environment = read("environ", true);
      }
    }
  }
  return environment;
}

bool HeldProcess::signal(int number) const {
  if (folder_ != -1) {
    return send_through_folder(folder_, id_, number);
  }
  // Held for the moment of the signal where a descriptor is to be had, so that the process whose start is checked is
  // the one that gets it.
  const int pinned = uninterrupted([&] { return ::open(fmt::format("/proc/{}", id_).c_str(), kProcessFolderFlags); });
  if (pinned == -1) {
    return is_the_same() && ::kill(id_, number) == 0;
  }
  const ScopeExit close_pinned([&] { ::close(pinned); });
  const auto text = read_proc_file(pinned, "stat");
  const auto now = text ? parse_proc_stat(*text) : std::nullopt;
  return now && now->started == started_ && send_through_folder(pinned, id_, number);
}

std::optional<std::vector<pid_t>> HeldProcess::children() const {
  const auto folder = folder_for_now();
  const auto threads = folder.get() == -1 ? std::nullopt : threads_in(folder.get());
  if (!threads) {
    return std::nullopt;
  }
  std::vector<pid_t> children;
  for (const auto& thread : *threads) {
    const auto listed = read_proc_file(folder.get(), (thread + "children").c_str());
    if (!listed) {
      return std::nullopt;
    }
    for (const auto& word : split_words(*listed)) {
      if (const auto child = parse_number<pid_t>(std::string_view(word))) {
        children.push_back(*child);
      }
    }
  }
  return children;
}

const HeldProcess* held_parent(const std::map<pid_t, HeldProcess>& held, const ProcStat& stat) {
  const auto parent = held.find(stat.parent);
  return parent != held.end() && parent->second.lives() ? &parent->second : nullptr;
}

bool visit_processes(const ProcessVisitor& visit, WhenShort when_short) {
  return visit_processes(process_ids(), visit, when_short);
}

bool visit_processes(const std::vector<pid_t>& ids, const ProcessVisitor& visit, WhenShort when_short) {
  bool held_all = true;
  for (const pid_t id : ids) {
    auto held = HeldProcess::hold(id);
    if (!held && (errno == EMFILE || errno == ENFILE || !may_hold_another())) {
      if (when_short == WhenShort::HoldById) {
        held = HeldProcess::hold_by_id(id);
      } else if (when_short == WhenShort::HoldByStart) {
        held = HeldProcess::hold_by_start(id);
      }
      // Held by its start, or ended meanwhile, it is no loss. Asked by its id, which takes no descriptor, and a process
      // that took the id since counts as unheld too.
      held_all = held_all && when_short == WhenShort::HoldByStart && (held || (::kill(id, 0) == -1 && errno == ESRCH));
    }
    if (const auto stat = held ? held->stat() : std::nullopt) {
      visit(held, *stat);
    }
  }
  return held_all;
}

std::vector<const HeldProcess*> await_ends(std::vector<const HeldProcess*> processes,
                                           std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    std::erase_if(processes, [](const HeldProcess* process) { return process->has_ended(); });
    if (processes.empty() || std::chrono::steady_clock::now() >= deadline) {
      return processes;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace qob::posix
