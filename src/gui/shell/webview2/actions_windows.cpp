#include "gui/shell/webview2/actions.hpp"

namespace qob::gui::webview2 {

void Actions::post(std::function<void()> action) {
  const std::scoped_lock lock(mutex_);
  queued_.push_back(std::move(action));
  if (queued_.size() == 1) {
    PostMessageW(window_, kMessage, 0, 0);
  }
}

void Actions::run_queued() {
  for (;;) {
    std::function<void()> action;
    {
      const std::scoped_lock lock(mutex_);
      if (queued_.empty()) {
        return;
      }
      action = std::move(queued_.front());
      queued_.pop_front();
    }
    action();
  }
}

}  // namespace qob::gui::webview2
