#include "cli/wizard/checks_beside.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/log.hpp"
#include "host/processes/work_stop.hpp"
#include "telemetry/failure_notes.hpp"

namespace qob::cli {
namespace {

enum class Verdict { Pending, Passed, Failed };

/// Shared with the thread of the rest.
struct Beside {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  Verdict verdict = Verdict::Pending;
  std::optional<Result<void>> outcome;
  std::shared_ptr<WorkStop> stop = WorkStop::inside_current();

  Verdict await_verdict() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return verdict != Verdict::Pending; });
    return verdict;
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
  const WorkingUnder under(beside->stop);
  log::hold_this_thread();
  {
    const std::scoped_lock lock(beside->mutex);
    beside->holding = true;
  }
  beside->changed.notify_all();
  const FailureNotesAside notes;
  auto outcome = rest();
  // What the rest noted counts only after checks that passed, as it did when it ran after them.
  if (beside->await_verdict() == Verdict::Passed) {
    notes.hand_over();
  }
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
  std::jthread ahead([beside, rest = std::move(rest)] { run_rest(beside, rest); });
  {
    // Checks that passed at once would otherwise release before anything is held.
    std::unique_lock lock(beside->mutex);
    beside->changed.wait(lock, [&] { return beside->holding; });
  }
  auto checked = checks();
  if (checked) {
    log::release_held();
    beside->decide(Verdict::Passed);
  } else {
    log::drop_held();
    beside->decide(Verdict::Failed);
    // Nothing of it is to go on, nor to outlive the run: its programs end now, and it takes back what it staged.
    beside->stop->call_off();
  }
  ahead.join();
  {
    const std::scoped_lock no_longer_beside(current_mutex);
    current.reset();
  }
  return checked ? *beside->outcome : checked;
}

Result<void> await_leave_to_publish() {
  std::shared_ptr<Beside> beside;
  {
    const std::scoped_lock lock(current_mutex);
    beside = current;
  }
  if (beside && beside->await_verdict() == Verdict::Failed) {
    return fail(work_called_off_error());
  }
  return {};
}

}  // namespace qob::cli
