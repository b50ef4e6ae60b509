#include "gui/commands/installation/shown_waits.hpp"

#include "base/translate.hpp"
#include "gui/commands/installation/claim_texts.hpp"

namespace qob::gui {

ShownWaits::ShownWaits(Reporter report)
    : report_(std::move(report)),
      diversion_([this](log::Level level, std::string_view message) { pass_on(level, message); }) {}

void ShownWaits::pass_on(log::Level level, std::string_view message) {
  log::write(level, message);
  const auto claim = claim_text_of(message, current_locale());
  if (claim && claim->waits) {
    waiting_ = true;
    report_.waiting(std::string(message));
  } else if (waiting_) {
    // A thread that waits writes nothing more until it has the claim.
    waiting_ = false;
    report_.resumed();
  }
}

}  // namespace qob::gui
