#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "gui/dispatch/command.hpp"

namespace qob::gui {

/// Runs the page's commands and posts one reply for each. It knows nothing of the window, and never holds up its
/// thread.
class Dispatcher {
 public:
  /// `on_exit` is called, from another thread, after the reply of a command that asked for the end.
  Dispatcher(App& app, DesktopCommands commands, std::function<void()> on_exit);
  /// Waits for the quick commands that were requested, so that none is left half done.
  ~Dispatcher() = default;

  void dispatch_command(Request request);

 private:
  void serve(const std::stop_token& stop);
  std::optional<Request> next_request(const std::stop_token& stop);
  void start(Request request);

  App& app_;
  const DesktopCommands commands_;
  const std::function<void()> on_exit_;
  std::mutex mutex_;
  std::condition_variable_any requested_;
  std::deque<Request> requests_;
  std::jthread worker_;
};

}  // namespace qob::gui
