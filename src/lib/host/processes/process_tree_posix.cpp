#include "host/processes/process_tree_posix.hpp"

#include <signal.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "host/processes/held_process_posix.hpp"

namespace qob::posix {
namespace {

constexpr auto kTimeToEnd = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(20);

/// The processes of the trees, each held from the moment that it is found.
class Trees {
 public:
  explicit Trees(const ProcessesToEnd& roots) {
    for (const auto& [id, started] : roots) {
      // Held first, then checked: what was started at that moment is the process that this handle holds, or none.
      auto held = HeldProcess::hold(id);
      if (!held) {
        held = HeldProcess::hold_by_id(id);
      }
      if (held && held->stat() && held->stat()->started == started) {
        held_.emplace(id, std::move(*held));
      }
    }
  }

  [[nodiscard]] bool empty() const { return held_.empty(); }

  /// Adds those whose parent is among them, found by their parents until a look finds no more.
  void add_descendants() {
    for (bool grew = true; grew;) {
      grew = false;
      // Where this process runs short of descriptors, the rest are held by their ids, rather than left running.
      visit_processes(
          [&](std::optional<HeldProcess>& held, const ProcStat& stat) {
            if (!held_.contains(held->id()) && held_parent(held_, stat)) {
              held_.emplace(held->id(), std::move(*held));
              grew = true;
            }
          },
          WhenShort::HoldById);
    }
  }

  [[nodiscard]] std::vector<const HeldProcess*> running() const {
    std::vector<const HeldProcess*> running;
    for (const auto& [id, process] : held_) {
      if (!process.has_ended()) {
        running.push_back(&process);
      }
    }
    return running;
  }

  /// Otherwise a parent that ends first would leave a child that it has just started to the system, out of reach.
  void stop() {
    std::set<pid_t> asked;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      add_descendants();
      bool all_stopped = true;
      for (const auto* process : running()) {
        if (asked.insert(process->id()).second && !process->signal(SIGSTOP)) {
          held_.erase(process->id());  // Nothing to wait for.
          continue;
        }
        const auto stat = process->stat();
        all_stopped = all_stopped && (!stat || stat->stopped || stat->ended);
      }
      // A process that sleeps in the kernel stops only when it wakes; the ending goes on without it.
      if (all_stopped || std::chrono::steady_clock::now() - start > kTimeToEnd) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  /// Asks each running one once with `number`, and lets it run so that it can; drops those that are gone.
  void ask(int number) {
    for (const auto* process : running()) {
      if (!sent_.emplace(process->id(), number).second) {
        continue;
      }
      if (process->signal(number)) {
        (void)process->signal(SIGCONT);  // What was stopped can only end once it runs again.
      } else {
        held_.erase(process->id());  // Nothing to wait for.
      }
    }
  }

 private:
  std::map<pid_t, HeldProcess> held_;
  std::set<std::pair<pid_t, int>> sent_;
};

}  // namespace

void end_process_trees(const ProcessesToEnd& ending) {
  Trees trees(ending);
  if (trees.empty()) {
    return;
  }
  // Each is known by its parent only until that ends, so /proc is read again and again.
  trees.stop();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    trees.add_descendants();
    const auto waited = std::chrono::steady_clock::now() - start;
    if (trees.running().empty() || waited > 2 * kTimeToEnd) {
      return;
    }
    // Asked first, so that each may clean up after itself.
    trees.ask(waited < kTimeToEnd ? SIGTERM : SIGKILL);
    (void)await_ends(trees.running(), kPoll);
  }
}

}  // namespace qob::posix
