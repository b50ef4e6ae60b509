#include "gui/dispatch/dispatcher.hpp"

#include <algorithm>
#include <exception>

#include "base/log.hpp"
#include "gui/install_session.hpp"
#include "host/detached_work.hpp"

namespace qob::gui {
namespace {

Reply run(App& app, const DesktopCommand& command, const Request& request) {
  try {
    QOB_TRY(const auto call, command.bind(request));
    return command.session_mode ? run_in_install_session(app, *command.session_mode, [&] { return call(app); })
                                : call(app);
  } catch (const std::exception& fault) {
    const auto message = fmt::format("Command {} ended abnormally: {}", command.name, fault.what());
    log::error(message);
    return fail(message);
  }
}

void answer(App& app, const DesktopCommand& command, const Request& request) {
  app.post_to_page(reply_message(request.id, run(app, command, request)));
}

}  // namespace

Dispatcher::Dispatcher(App& app, DesktopCommands commands, std::function<void()> on_exit)
    : app_(app),
      commands_(std::move(commands)),
      on_exit_(std::move(on_exit)),
      worker_([this](const std::stop_token& stop) { serve(stop); }) {}

void Dispatcher::dispatch_command(Request request) {
  const std::scoped_lock lock(mutex_);
  requests_.push_back(std::move(request));
  requested_.notify_one();
}

void Dispatcher::serve(const std::stop_token& stop) {
  while (auto request = next_request(stop)) {
    start(std::move(*request));
    if (app_.exit_requested) {
      on_exit_();
      return;
    }
  }
}

std::optional<Request> Dispatcher::next_request(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  if (!requested_.wait(lock, stop, [&] { return !requests_.empty(); })) {
    return std::nullopt;
  }
  auto request = std::move(requests_.front());
  requests_.pop_front();
  return request;
}

/// Long commands start from here too, so that they see what the quick ones before them have set.
void Dispatcher::start(Request request) {
  const auto command = std::ranges::find(commands_, request.command, &DesktopCommand::name);
  if (command == commands_.end()) {
    app_.post_to_page(reply_message(request.id, fail("Command {} not found", request.command)));
  } else if (command->is_long) {
    run_detached([&app = app_, command = *command, request = std::move(request)] { answer(app, command, request); });
  } else {
    answer(app_, *command, request);
  }
}

}  // namespace qob::gui
