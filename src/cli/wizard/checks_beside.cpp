#include "cli/wizard/checks_beside.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/log.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::cli {
namespace {

enum class Verdict { Pending, Passed, Failed };

/// Shared with the thread of the rest, which may outlive the call when the checks fail.
struct Beside {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  Verdict verdict = Verdict::Pending;
  std::optional<Result<void>> outcome;

  void await(Verdict awaited) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return verdict == awaited; });
  }
  void decide(Verdict decided) {
    {
      const std::scoped_lock lock(mutex);
      verdict = decided;
    }
    changed.notify_all();
  }
};

std::mutex current_mutex;
std::shared_ptr<Beside> current;

void run_rest(const std::shared_ptr<Beside>& beside, const std::function<Result<void>()>& rest) {
  log::hold_this_thread();
  {
    const std::scoped_lock lock(beside->mutex);
    beside->holding = true;
  }
  beside->changed.notify_all();
  const FailureNotesAside notes;
  auto outcome = rest();
  // What the rest noted counts only after checks that passed, as it did when it ran after them.
  beside->await(Verdict::Passed);
  notes.hand_over();
  {
    const std::scoped_lock lock(beside->mutex);
    beside->outcome = std::move(outcome);
  }
  beside->changed.notify_all();
}

}  // namespace

Result<void> run_beside_checks(const std::function<Result<void>()>& checks, std::function<Result<void>()> rest) {
  auto beside = std::make_shared<Beside>();
  {
    const std::scoped_lock lock(current_mutex);
    current = beside;
  }
  std::thread([beside, rest = std::move(rest)] { run_rest(beside, rest); }).detach();
  {
    // Checks that passed at once would otherwise release before anything is held.
    std::unique_lock lock(beside->mutex);
    beside->changed.wait(lock, [&] { return beside->holding; });
  }
  if (auto checked = checks(); !checked) {
    log::drop_held();
    beside->decide(Verdict::Failed);
    return checked;
  }
  log::release_held();
  beside->decide(Verdict::Passed);
  std::unique_lock lock(beside->mutex);
  beside->changed.wait(lock, [&] { return beside->outcome.has_value(); });
  {
    const std::scoped_lock no_longer_beside(current_mutex);
    current.reset();
  }
  return *beside->outcome;
}

void await_leave_to_publish() {
  std::shared_ptr<Beside> beside;
  {
    const std::scoped_lock lock(current_mutex);
    beside = current;
  }
  if (beside) {
    beside->await(Verdict::Passed);
  }
}

}  // namespace qob::cli
