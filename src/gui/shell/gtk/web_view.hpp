#pragma once

#include "gui/shell/gtk/toolkit.hpp"
#include "gui/shell/window.hpp"

namespace qob::gui::gtk {

/// Shows the embedded page and nothing else. For the main thread only; it must outlive the main loop.
class WebView {
 public:
  explicit WebView(const WindowOptions& options);
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  [[nodiscard]] GtkWidget* widget() const { return GTK_WIDGET(view_); }

  void load_page(Window::MessageHandler on_message);
  void deliver(const std::string& message);

 private:
  WebKitWebContext* new_context(const Path& data_directory);
  WebKitUserContentManager* new_bridge();

  static void serve(WebKitURISchemeRequest* request, void* self);
  static void receive(WebKitUserContentManager*, WebKitJavascriptResult* result, WebView* self);

  EmbeddedFiles page_;
  Window::MessageHandler on_message_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace qob::gui::gtk
