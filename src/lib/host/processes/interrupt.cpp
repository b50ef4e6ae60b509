#include "host/processes/interrupt.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "host/processes/native_processes.hpp"
#include "host/processes/run_temporary.hpp"

namespace qob {
namespace {

/// Whichever of `exit` and an interrupt comes first ends the process; the other stands back.
enum class Ending { NotYet, Exit, Interrupt };

std::atomic<Ending> ending = Ending::NotYet;
std::atomic<int> children_at_the_keyboard = 0;
/// The Ctrl-Cs that were left to a child, counted in a signal handler.
std::atomic<std::uint64_t> keyboard_interrupts = 0;

struct Cleanup {
  std::function<void()> action;
  CleanupAt at;
};

struct Cleanups {
  std::recursive_mutex mutex;
  std::map<std::uint64_t, Cleanup> actions;
  std::uint64_t last_id = 0;
};

Cleanups& cleanups() {
  // Never destroyed: the clean-ups may be running while `main` returns.
  static auto& instance = *new Cleanups;
  return instance;
}

bool claim_ending(Ending claimant) {
  auto expected = Ending::NotYet;
  return ending.compare_exchange_strong(expected, claimant);
}

void let_an_interrupt_finish() {
  claim_ending(Ending::Exit);
  give_way_to_an_interrupt();
  // A program that another thread started after the watch has let go would run on, or stay stopped, for good.
  native::start_no_more_children();
  native::release_child_watch();
  remove_run_temporary_folder();
}

}  // namespace

void handle_interrupts() {
  std::atexit(let_an_interrupt_finish);
  native::install_interrupt_handlers();
}

void give_way_to_an_interrupt() {
  while (ending == Ending::Interrupt) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

void exit_at_once(int code) {
  let_an_interrupt_finish();
  std::_Exit(code);
}

void exit_ending_work(int code) {
  // An interrupt that came first ends the process by itself.
  if (!claim_ending(Ending::Interrupt)) {
    give_way_to_an_interrupt();
  }
  native::run_interrupt_cleanups(native::Outliving::Spare);
  native::release_child_watch();
  std::_Exit(code);
}

bool native::accept_interrupt(bool from_keyboard) {
  if (from_keyboard && children_at_the_keyboard > 0) {
    ++keyboard_interrupts;
    return false;
  }
  return claim_ending(Ending::Interrupt);
}

void take_keyboard_interrupt() {
  if (claim_ending(Ending::Interrupt)) {
    native::end_by_keyboard_interrupt();
  }
  give_way_to_an_interrupt();
}

void native::run_interrupt_cleanups(Outliving outliving) {
  // First, so that no child writes into what the clean-ups remove.
  end_live_children(outliving);
  // Never unlocked, so that no owner goes on to destroy what its action uses.
  cleanups().mutex.lock();
  for (auto& actions = cleanups().actions; !actions.empty();) {
    const Cleanup cleanup = actions.extract(std::prev(actions.end())).mapped();
    if (outliving == Outliving::End || cleanup.at == CleanupAt::EveryEnd) {
      cleanup.action();
    }
  }
}

InterruptCleanup::InterruptCleanup(std::function<void()> action, CleanupAt at) {
  const UninterruptedStep step;
  id_ = ++cleanups().last_id;
  cleanups().actions.emplace(id_, Cleanup{std::move(action), at});
}

InterruptCleanup::InterruptCleanup(InterruptCleanup&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

InterruptCleanup& InterruptCleanup::operator=(InterruptCleanup&& other) noexcept {
  InterruptCleanup taken(std::move(other));
  std::swap(id_, taken.id_);
  return *this;
}

InterruptCleanup::~InterruptCleanup() {
  if (id_ != 0) {
    const UninterruptedStep step;
    cleanups().actions.erase(id_);
  }
}

UninterruptedStep::UninterruptedStep() {
  cleanups().mutex.lock();
}

UninterruptedStep::~UninterruptedStep() {
  cleanups().mutex.unlock();
}

KeyboardLeftToChild::KeyboardLeftToChild() : interrupts_before_(keyboard_interrupts) {
  ++children_at_the_keyboard;
}

KeyboardLeftToChild::~KeyboardLeftToChild() {
  --children_at_the_keyboard;
}

bool KeyboardLeftToChild::interrupted(std::uint32_t status) const {
  return keyboard_interrupts != interrupts_before_ || native::ended_by_keyboard(status);
}

}  // namespace qob
