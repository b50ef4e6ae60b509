#pragma once

#include "base/embedded.hpp"
#include "gui/shell/webview2/actions.hpp"
#include "gui/shell/webview2/objects.hpp"
#include "gui/shell/window.hpp"

namespace qob::gui::webview2 {

/// Shows the embedded page and nothing else, filling the client area of its window. For the window's thread only.
class PageView {
 public:
  PageView(Com<Environment> environment, Com<Controller> controller, EmbeddedFiles page, Actions& actions);
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  /// Puts scripts/bridge.js into every page and then loads the embedded one.
  Result<void> load_page(Window::MessageHandler on_message);
  void deliver(const std::string& message);

  /// For the window's messages.
  void fit(HWND window);
  void show(bool visible);
  void window_moved();
  void focus();
  /// Ends the browser's processes. The view does nothing afterwards.
  void close();

 private:
  Result<void> configure();
  void serve(WebResourceRequestedArgs* request);
  void receive(WebMessageReceivedArgs* message);
  void open_new_window(NewWindowRequestedArgs* request);

  Com<Environment> environment_;
  Com<Controller> controller_;
  Com<WebView> view_;
  EmbeddedFiles page_;
  Actions& actions_;
  Window::MessageHandler on_message_;
};

}  // namespace qob::gui::webview2
