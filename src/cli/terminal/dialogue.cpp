#include "cli/terminal/dialogue.hpp"

#include <algorithm>

#include "base/scope_exit.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = Dialogue::Outcome;

/// How soon a prompt that nobody types in comes back after a log line or a change of the window's size.
constexpr std::chrono::milliseconds kIdleTime{250};

/// Hands over keys until the next frame is due, so that a pasted text is drawn once.
Result<Outcome> read_keys(Keyboard& keyboard, Dialogue& dialogue) {
  const auto next_frame = Clock::now() + kFrameTime;
  for (auto patience = kIdleTime;;) {
    QOB_TRY(const auto press, keyboard.read(patience));
    if (const auto outcome = press ? dialogue.press(*press) : Outcome::Open; !press || outcome != Outcome::Open) {
      return outcome;
    }
    patience = std::max(std::chrono::ceil<std::chrono::milliseconds>(next_frame - Clock::now()), {});
  }
}

Result<Outcome> converse(const std::string& heading, Dialogue& dialogue) {
  if (!is_terminal(StandardStream::Input) || !enable_escape_sequences(StandardStream::Errors)) {
    return fail("not a terminal");
  }
  QOB_TRY(auto keyboard, Keyboard::open());
  const ScopeExit clear([] { show_frame({}); });
  auto outcome = Outcome::Open;
  while (outcome == Outcome::Open) {
    show_frame(dialogue.draw(heading, drawing_space()));
    QOB_TRY(outcome, read_keys(keyboard, dialogue));
  }
  return outcome;
}

}  // namespace

Result<void> ask(std::string_view question, Dialogue& dialogue) {
  const auto title = styled(style::kQuestion, printable(question));
  QOB_TRY(const auto outcome, converse(styled(style::kQuestionMark, "?") + " " + title, dialogue));
  if (outcome == Outcome::Quit) {
    return fail("Quit not allowed in this case");
  }
  leave_on_screen(fmt::format("{} {} {} {}", styled(style::kDone, "✔"), title, styled(style::kHint, "·"),
                              styled(style::kAnswer, printable(dialogue.answer_text()))));
  return {};
}

}  // namespace qob::cli
