// The desktop face without its window. Requests come from standard input, one a line, and replies and events go to
// standard output; the log goes to standard error. It ends with its input, or on `quit_app`.
//
//   desktop_probe QOB_PROGRAM [--config FILE] [--do-not-track]

#include <iostream>
#include <mutex>

#include "base/log.hpp"
#include "gui/commands/command_table.hpp"
#include "gui/dispatch/dispatcher.hpp"
#include "host/console.hpp"
#include "host/processes/interrupt.hpp"
#include "host/processes/process.hpp"
#include "telemetry/client.hpp"

namespace qob::gui {
namespace {

void print_message(const std::string& message) {
  static std::mutex mutex;
  const std::scoped_lock lock(mutex);
  write_console(StandardStream::Output, message + "\n");
}

[[noreturn]] void end(App& app) {
  close_app(app);
  // What the tests see of the telemetry must not depend on how busy the machine is.
  flush_telemetry(std::chrono::seconds(10));
  exit_ending_work(0);
}

Result<void> serve_standard_input(App& app) {
  Dispatcher dispatcher(app, command_table(), [&] { end(app); });
  for (std::string line; std::getline(std::cin, line);) {
    QOB_TRY(auto request, parse_request(line));
    dispatcher.dispatch_command(std::move(request));
  }
  return {};
}

Result<void> run(const Strings& words) {
  const auto config = std::ranges::find(words, "--config");
  QOB_TRY(auto settings, Settings::build(config == words.end() ? std::nullopt : std::optional<Path>(config[1]), {}));
  const bool do_not_track = contains(words, "--do-not-track");
  set_telemetry_enabled(!do_not_track && !opted_out_by_environment());
  App app = {.state = AppState(std::move(settings)), .post_to_page = print_message, .executable = words.at(0)};
  QOB_CHECK(setup_app(app, do_not_track));
  QOB_CHECK(serve_standard_input(app));
  end(app);
}

}  // namespace
}  // namespace qob::gui

int main(int argc, char** argv) {
  using namespace qob;
  handle_interrupts();
  log::add_output(log::Level::Debug, [](std::string_view line) { write_console(StandardStream::Errors, line); });
  log::error(gui::run(program_arguments(argc, argv)).error().message);
  exit_at_once(1);
}
