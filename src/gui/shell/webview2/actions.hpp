#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace qob::gui::webview2 {

/// Actions that any thread queues for the window's thread, which runs them in the order of the calls. One posted
/// message wakes the window for all that are queued, so the system's limit on posted messages is never reached.
class Actions {
 public:
  /// The message that the window passes to `run_queued`.
  static constexpr UINT kMessage = WM_APP + 1;

  void attach(HWND window) { window_ = window; }
  void post(std::function<void()> action);
  /// For the window's thread.
  void run_queued();

 private:
  HWND window_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> queued_;
};

}  // namespace qob::gui::webview2
