#pragma once

#include <chrono>

#include "cli/terminal/animation.hpp"

namespace qob::cli {

/// Turns while it lives, leaves no trace, and logs how long it lived.
class Spinner {
 public:
  Spinner();
  ~Spinner();

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  Animation animation_;
};

/// Runs `step` on the calling thread and returns its result. The step may print and log, but not ask.
template <class Step>
auto run_with_spinner(Step step) {
  const Spinner spinner;
  return step();
}

}  // namespace qob::cli
