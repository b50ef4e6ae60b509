#include <future>
#include <memory>
#include <optional>

#include "base/log.hpp"
#include "gui/shell/webview2/dialogs.hpp"
#include "gui/shell/webview2/failure.hpp"
#include "gui/shell/webview2/runtime.hpp"
#include "gui/shell/webview2/web_view.hpp"
#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob::gui {
namespace webview2 {
namespace {

using win32::to_wide;

constexpr wchar_t kFrameClass[] = L"qob";
/// That of IDI_APPLICATION, under which qob.exe carries its icon.
constexpr int kProgramIcon = 32512;
constexpr int kLogicalDpi = 96;
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW;

void become_dpi_aware() {
  // Else the system stretches the window's bitmap on a scaled display, and the page looks blurred.
  if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
}

Result<void> enter_single_threaded_apartment() {
  const auto entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (entered == RPC_E_CHANGED_MODE) {
    return fail("The window's thread is already a multi-threaded apartment");
  }
  return succeeded(entered, "Preparing the window's thread");
}

HICON program_icon(int size_metric) {
  const int size = GetSystemMetrics(size_metric);
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                       size > 0 ? size : 32, size > 0 ? size : 32, LR_DEFAULTCOLOR));
}

/// Where the runtime keeps the page's local storage and its caches. Never beside the program, whose folder may not
/// be writable.
Path user_data_folder(const WindowOptions& options) {
  return options.data_directory.empty() ? system_temporary_directory() / "qob-webview" : options.data_directory;
}

/// Runs the window's messages until the runtime has answered through `on_created`, which `start` hands to it.
template <class Handler, class Created>
Result<Com<Created>> wait_for_creation(const std::function<HRESULT(Handler*)>& start, std::string_view what) {
  struct Outcome {
    bool done = false;
    HRESULT result = E_ABORT;
    Com<Created> created;
  };
  const auto outcome = std::make_shared<Outcome>();
  const auto on_created = handler<Handler>([outcome](HRESULT result, Created* created) {
    *outcome = {.done = true, .result = result, .created = Com<Created>::borrowed(created)};
    return S_OK;
  });
  QOB_CHECK(succeeded(start(on_created.get()), what));
  MSG message;
  while (!outcome->done && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  QOB_CHECK(succeeded(outcome->result, what));
  if (!outcome->created) {
    return fail("{} gave nothing", what);
  }
  return std::move(outcome->created);
}

Result<Com<Environment>> start_runtime(const Runtime& runtime, const Path& data) {
  (void)create_directories(data);
  const auto folder = to_wide(win32::full_path(data));
  const auto options = environment_options();
  QOB_TRY(const auto created, wait_for_creation<EnvironmentCompleted, Environment>(
                                  [&](EnvironmentCompleted* on_created) {
                                    return runtime.create_environment(TRUE, runtime.kind, folder.c_str(),
                                                                      reinterpret_cast<IUnknown*>(options.get()),
                                                                      on_created);
                                  },
                                  "Starting the WebView2 Runtime"));
  // Asked for by its interface, as Microsoft's loader is said to do before it hands the environment over.
  Com<Environment> environment;
  QOB_CHECK(succeeded(created->slots->unknown.QueryInterface(created.get(), Environment::id,
                                                             reinterpret_cast<void**>(environment.out())),
                      "Reaching the WebView2 Runtime"));
  return environment;
}

Result<Com<Controller>> create_controller(Environment* environment, HWND frame) {
  return wait_for_creation<ControllerCompleted, Controller>(
      [&](ControllerCompleted* on_created) {
        return call(environment, &EnvironmentSlots::CreateCoreWebView2Controller, frame, on_created);
      },
      "Creating the web view");
}

/// A reason that the command line tells after "Failed to open the window: ", as a sentence of its own for a box.
std::string as_sentence(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  return text.ends_with('.') ? text : text + ".";
}

class WebView2Window final : public Window {
 public:
  static Result<std::unique_ptr<WebView2Window>> open(const WindowOptions& options) {
    QOB_CHECK(enter_single_threaded_apartment());
    become_dpi_aware();
    QOB_TRY(const auto runtime, load_runtime());
    auto window = std::unique_ptr<WebView2Window>(new WebView2Window(options.title));
    QOB_CHECK(window->create_frame(options.width, options.height));
    QOB_TRY(auto environment, start_runtime(runtime, user_data_folder(options)));
    QOB_TRY(auto controller, create_controller(environment.get(), window->frame_));
    window->view_.emplace(std::move(environment), std::move(controller), options.page, window->actions_);
    window->view_->fit(window->frame_);
    return window;
  }

  void run(MessageHandler on_message) override {
    if (const auto loaded = view_->load_page(std::move(on_message)); !loaded) {
      log::error("{}", loaded.error());
      show_message_box(frame_, title_, as_sentence(loaded.error().message), Tone::Error);
      return;
    }
    ShowWindow(frame_, SW_SHOWNORMAL);
    UpdateWindow(frame_);
    view_->focus();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    view_->close();
  }

  void post_to_page(std::string message) override {
    actions_.post([this, message = std::move(message)] { view_->deliver(message); });
  }

  void close() override {
    actions_.post([this] { end(); });
  }

  Strings choose_paths(const FileDialog& dialog) override {
    return on_window_thread<Strings>([&] { return show_file_dialog(frame_, dialog); });
  }

  void show_message(const std::string& text) override {
    on_window_thread<bool>([&] {
      show_message_box(frame_, title_, text, Tone::Information);
      return true;
    });
  }

  Result<void> open_outside(const std::string& address) override {
    return on_window_thread<Result<void>>([&] { return open_with_shell(address); });
  }

 private:
  explicit WebView2Window(std::string title) : title_(std::move(title)) {}

  Result<void> create_frame(int width, int height) {
    const WNDCLASSEXW frame_class = {.cbSize = sizeof(WNDCLASSEXW),
                                     .lpfnWndProc = on_frame_message,
                                     .hInstance = GetModuleHandleW(nullptr),
                                     .hIcon = program_icon(SM_CXICON),
                                     .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                     .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                                     .lpszClassName = kFrameClass,
                                     .hIconSm = program_icon(SM_CXSMICON)};
    if (frame_class.hIcon == nullptr) {
      log::warn("failed to load the default window icon from the application icon resource: {}", last_os_error());
    }
    QOB_CHECK(win32::checked(RegisterClassExW(&frame_class) != 0).map_error(context("Failed to create the window")));
    frame_ = CreateWindowExW(0, kFrameClass, to_wide(title_).c_str(), kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT, width,
                             height, nullptr, nullptr, frame_class.hInstance, this);
    QOB_CHECK(win32::checked(frame_ != nullptr).map_error(context("Failed to create the window")));
    actions_.attach(frame_);
    set_inner_size(width, height);
    return {};
  }

  /// In logical pixels, for the display that the system placed the window on.
  void set_inner_size(int width, int height) {
    const auto dpi = static_cast<int>(GetDpiForWindow(frame_));
    RECT outer = {0, 0, MulDiv(width, dpi, kLogicalDpi), MulDiv(height, dpi, kLogicalDpi)};
    AdjustWindowRectExForDpi(&outer, kFrameStyle, FALSE, 0, dpi);
    SetWindowPos(frame_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  /// The frame is only hidden, since other threads go on queuing messages for it until the process ends.
  void end() {
    ShowWindow(frame_, SW_HIDE);
    PostQuitMessage(0);
  }

  template <class Answer>
  Answer on_window_thread(const std::function<Answer()>& ask) {
    std::promise<Answer> answer;
    auto answered = answer.get_future();
    actions_.post([&] { answer.set_value(ask()); });
    return answered.get();
  }

  static LRESULT CALLBACK on_frame_message(HWND frame, UINT message, WPARAM word, LPARAM data) {
    if (message == WM_NCCREATE) {
      // The first message, before CreateWindowExW has returned the frame.
      auto* creator = static_cast<WebView2Window*>(reinterpret_cast<const CREATESTRUCTW*>(data)->lpCreateParams);
      creator->frame_ = frame;
      SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
    }
    auto* self = reinterpret_cast<WebView2Window*>(GetWindowLongPtrW(frame, GWLP_USERDATA));
    return self != nullptr ? self->handle(message, word, data) : DefWindowProcW(frame, message, word, data);
  }

  LRESULT handle(UINT message, WPARAM word, LPARAM data) {
    switch (message) {
      case Actions::kMessage: actions_.run_queued(); return 0;
      case WM_SIZE:
        if (view_) {
          view_->show(word != SIZE_MINIMIZED);
          view_->fit(frame_);
        }
        return 0;
      case WM_MOVE:
        if (view_) {
          view_->window_moved();
        }
        return 0;
      case WM_SETFOCUS:
        if (view_) {
          view_->focus();
        }
        return 0;
      case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(data);
        SetWindowPos(frame_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case WM_CLOSE: end(); return 0;
      default: return DefWindowProcW(frame_, message, word, data);
    }
  }

  const std::string title_;
  HWND frame_ = nullptr;
  Actions actions_;
  std::optional<PageView> view_;
};

}  // namespace
}  // namespace webview2

Result<std::unique_ptr<Window>> open_window(const WindowOptions& options) {
  auto opened = webview2::WebView2Window::open(options);
  if (!opened) {
    // A start without a console shows no standard error.
    webview2::show_message_box(nullptr, options.title, webview2::as_sentence(opened.error().message),
                               webview2::Tone::Error);
    return fail(opened.error());
  }
  return std::unique_ptr<Window>(std::move(*opened));
}

}  // namespace qob::gui
