// Shows one prompt, or a spinner or bar at work, and prints what came of it.
#include <fmt/ranges.h>

#include <thread>

#include "base/log.hpp"
#include "cli/terminal/output.hpp"
#include "cli/terminal/progress_display.hpp"
#include "cli/terminal/prompts.hpp"
#include "cli/terminal/spinner.hpp"
#include "host/files.hpp"
#include "host/processes/interrupt.hpp"
#include "host/processes/process.hpp"

using namespace qob;
using namespace qob::cli;

namespace {

// The brackets mark both ends of the text, so an empty answer or a space at its edge still shows.
// An error leaves the exit code at 0.
template <class Answer>
void report(const Result<Answer>& answer) {
  print_line(answer ? fmt::format("answer <{}>", *answer) : fmt::format("error <{}>", answer.error()));
}

/// Calls `step` every millisecond until the test creates the file "stop".
template <class Step>
void work(Step step) {
  // Looked for in the working directory before each round: if the file is there from the start,
  // `step` is never called.
  for (std::uint64_t round = 0; !exists("stop"); ++round) {
    step(round);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void download_while_logging() {
  using Kind = DownloadProgress::Kind;
  auto bar = tool_bar_style();
  work([&](std::uint64_t round) {
    // The count runs from 0 to 2047 and then starts over, since round 2048 gives 0 again, so the
    // bar keeps moving but never reaches its total.
    show_tool_progress(bar, {.kind = Kind::Progress, .downloaded = round % 2048, .total = 2048});
    if (round % 100 == 0) {
      show_tool_progress(bar, {.kind = Kind::Verified, .text = "https://host/tool.zip"});
    }
  });
  // Once stopped, the first download completes; a second one then starts, gets to 50 of 100 and
  // fails there.
  show_tool_progress(bar, {.kind = Kind::Complete});
  show_tool_progress(bar, {.kind = Kind::Start});
  show_tool_progress(bar, {.kind = Kind::Progress, .downloaded = 50, .total = 100});
  show_tool_progress(bar, {.kind = Kind::Error});
}

}  // namespace

int main(int argc, char** argv) {
  handle_interrupts();
  log::add_output(log::Level::Info, print_errors);
  const auto words = program_arguments(argc, argv);
  // With no words, at() throws here, before begin() + 1 below could step past the end of an empty
  // list.
  const auto& kind = words.at(0);
  const Strings items(words.begin() + 1, words.end());
  if (kind == "select") {
    report(generic_select("Which?", items));
  } else if (kind == "multiselect") {
    report(generic_multiselect("Which?", items));
  } else if (kind == "multiple-choice") {
    report(ask_multiple_choice("Which?", items, {false, true}));
  } else if (kind == "input") {
    report(generic_input("Which?", "No text", items.at(0)));
  } else if (kind == "confirm") {
    report(generic_confirm("Which?", items.at(0) == "yes"));
  } else if (kind == "spinner") {
    // The work itself does nothing but wait for the file "stop", so the test decides how long the
    // spinner turns.
    run_with_spinner([] { work([](std::uint64_t) {}); });
  } else {
    download_while_logging();
  }
  exit_at_once(0);
}
