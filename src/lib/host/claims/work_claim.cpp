#include "host/claims/work_claim.hpp"

#include <chrono>
#include <thread>
#include <utility>

namespace qob {
namespace {

/// A run that waits for another's tool can spare the moment; a stop is seen as soon.
constexpr std::chrono::milliseconds kWaitingPause{50};

}  // namespace

Result<WorkClaim> WorkClaim::take(const Path& place, const std::function<void()>& on_wait,
                                  const std::stop_token& stop) {
  for (bool told = false;; told = true) {
    QOB_TRY(auto claim, try_take(place));
    if (claim) {
      return std::move(*claim);
    }
    if (!told && on_wait) {
      on_wait();
    }
    std::this_thread::sleep_for(kWaitingPause);
    if (stop.stop_requested()) {
      return fail("Stopped while waiting for another run of qob");
    }
  }
}

WorkClaim::WorkClaim(WorkClaim&& other) noexcept
    : lock_(std::exchange(other.lock_, {})), handle_(std::move(other.handle_)) {}

WorkClaim& WorkClaim::operator=(WorkClaim&& other) noexcept {
  WorkClaim taken(std::move(other));
  std::swap(lock_, taken.lock_);
  std::swap(handle_, taken.handle_);
  return *this;
}

WorkClaim::~WorkClaim() {
  if (!lock_.empty()) {
    let_go();
  }
}

}  // namespace qob
