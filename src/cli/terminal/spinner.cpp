/*
 * Animates a translated message and logs the lifetime of the object when it is destroyed.
 */
#include "cli/terminal/spinner.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"

namespace qob::cli {

// The message is translated once, at capture, and not for each frame.
Spinner::Spinner()
    : animation_([message = translate("wizard.spinner.message")](std::size_t frame) {
        return fmt::format("{} {}", spinner_tick(frame), message);
      }) {}

Spinner::~Spinner() {
  // 0.25 seconds logs as "250ms", 2.5 as "2.5s".
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  log::debug("Function completed in: {}",
             seconds < 1 ? fmt::format("{:.0f}ms", seconds * 1000) : fmt::format("{:.1f}s", seconds));
}

}  // namespace qob::cli
