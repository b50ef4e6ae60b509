#pragma once

#include <cstdint>
#include <functional>

namespace qob {

/// Makes Ctrl-C and a request to end run the pending clean-ups, newest first, before they end the process as they
/// would have. `main` calls it once.
void handle_interrupts();

/// While it lives, `action` runs if the process is interrupted: on an ordinary thread, beside the others.
class InterruptCleanup {
 public:
  InterruptCleanup() = default;
  explicit InterruptCleanup(std::function<void()> action);
  InterruptCleanup(InterruptCleanup&& other) noexcept;
  InterruptCleanup& operator=(InterruptCleanup&& other) noexcept;
  ~InterruptCleanup();

 private:
  std::uint64_t id_ = 0;
};

}  // namespace qob
