#include <future>

#include "base/log.hpp"
#include "gui/shell/gtk/dialogs.hpp"
#include "gui/shell/gtk/web_view.hpp"
#include "host/processes/process.hpp"

namespace qob::gui {
namespace gtk {
namespace {

void set_icon(GtkWindow* frame, std::string_view icon) {
  GError* error = nullptr;
  if (const Owned<GdkPixbuf> image{gdk_pixbuf_new_from_stream(stream_of(icon).get(), nullptr, &error)}) {
    gtk_window_set_icon(frame, image.get());
  } else {
    log::warn("failed to load the default window icon from the application icon resource: {}", error->message);
    g_error_free(error);
  }
}

/// The frame is only hidden, since other threads go on queuing messages for its view until the process ends.
gboolean end_main_loop(GtkWidget* frame, GdkEvent*, void*) {
  gtk_widget_hide(frame);
  gtk_main_quit();
  return TRUE;
}

Strings wait_for_answer(const std::function<void(OnAnswer)>& show_dialog) {
  const auto answer = std::make_shared<std::promise<Strings>>();
  auto answered = answer->get_future();
  run_on_main_thread([&] { show_dialog([answer](Strings paths) { answer->set_value(std::move(paths)); }); });
  return answered.get();
}

class WebKitWindow final : public Window {
 public:
  explicit WebKitWindow(const WindowOptions& options)
      : frame_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))), view_(options) {
    gtk_window_set_title(frame_, options.title.c_str());
    gtk_window_set_default_size(frame_, options.width, options.height);
    set_icon(frame_, options.icon);
    gtk_container_add(GTK_CONTAINER(frame_), view_.widget());
    connect(frame_, "delete-event", end_main_loop);
  }

  void run(MessageHandler on_message) override {
    view_.load_page(std::move(on_message));
    gtk_widget_show_all(GTK_WIDGET(frame_));
    gtk_widget_grab_focus(view_.widget());
    gtk_main();
  }

  void post_to_page(std::string message) override {
    run_on_main_thread([this, message = std::move(message)] { view_.deliver(message); });
  }

  void close() override {
    run_on_main_thread([this] { end_main_loop(GTK_WIDGET(frame_), nullptr, nullptr); });
  }

  Strings choose_paths(const FileDialog& dialog) override {
    return wait_for_answer([&](OnAnswer on_answer) { show_file_dialog(frame_, dialog, std::move(on_answer)); });
  }

  void show_message(const std::string& text) override {
    wait_for_answer([&](OnAnswer on_answer) { show_message_dialog(frame_, text, std::move(on_answer)); });
  }

  Result<void> open_outside(const std::string& address) override {
    const Command opener = {
        .program = "xdg-open",
        .arguments = {address},
        .output = Stream::Null,
        .errors = Stream::Null,
        .outlives_program = true,
    };
    QOB_CHECK(ChildHandle::spawn(opener).map_error(context("Failed to start xdg-open")));
    return {};
  }

 private:
  GtkWindow* frame_;
  WebView view_;
};

}  // namespace
}  // namespace gtk

Result<std::unique_ptr<Window>> open_window(const WindowOptions& options) {
  // Someone on a machine without a display or the toolkit may well have wanted the command line.
  QOB_CHECK(gtk::start_toolkit().map_error([](const Error& lacking) {
    return lacking.reworded(lacking.message + ".\nThe command line needs none: see `qob --help`");
  }));
  return std::make_unique<gtk::WebKitWindow>(options);
}

}  // namespace qob::gui
