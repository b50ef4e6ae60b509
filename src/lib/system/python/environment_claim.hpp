#pragma once

#include <optional>

#include "base/result.hpp"
#include "host/claims/fresh_place.hpp"
#include "host/claims/work_claim.hpp"

namespace qob {

/// The right of this process to make or change one virtual environment. While another run that lives holds it, this
/// one waits, says so once, and then finds the environment as that run left it. The place comes with it, measured
/// before the wait, so that what was not there when the run began goes with work that is called off.
class EnvironmentClaim {
 public:
  /// Waits for the claim of the environment at `venv`, until the work of this thread is called off.
  explicit EnvironmentClaim(const Path& venv);

  /// Fails when the wait was called off, or the right could not be had.
  [[nodiscard]] const Result<void>& held() const { return held_; }
  /// Lets the environment go, and with it what this run made where nothing was: for one that it did not finish.
  void take_back();

 private:
  FreshPlace place_;
  Result<void> held_;
  /// Let go before the place is cleared: the lock file lies in a folder that may go with it.
  std::optional<WorkClaim> claim_;
};

}  // namespace qob
