#pragma once

#include <optional>

#include "base/result.hpp"
#include "host/claims/file_lock.hpp"
#include "host/claims/fresh_place.hpp"

namespace qob {

/// The right of this process to make or change one virtual environment, which another run that lives may hold: then
/// the environment is theirs, and this run leaves it alone. The place comes with it, measured before the claim, so
/// that what was not there when the run began goes with work that is called off.
class EnvironmentClaim {
 public:
  explicit EnvironmentClaim(const Path& venv);

  /// Fails when another process works on the environment, or the right could not be had.
  [[nodiscard]] const Result<void>& held() const { return held_; }
  /// Lets the environment go, and with it what this run made where nothing was: for one that it did not finish.
  void take_back();

 private:
  FreshPlace place_;
  Result<void> held_;
  /// Let go before the place is cleared: on Windows the lock is a file in the folder that may go with it.
  std::optional<FileLock> lock_;
};

}  // namespace qob
