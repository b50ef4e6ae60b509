#include <shlwapi.h>

#include "base/log.hpp"
#include "gui/shell/access_list.hpp"
#include "gui/shell/bridge.hpp"
#include "gui/shell/page_files.hpp"
#include "gui/shell/webview2/dialogs.hpp"
#include "gui/shell/webview2/failure.hpp"
#include "gui/shell/webview2/web_view.hpp"
#include "host/calls_windows.hpp"
#include "net/url.hpp"

namespace qob::gui::webview2 {
namespace {

using win32::from_wide;
using win32::to_wide;

/// The web view serves no scheme of the program's own, so the page is served for a host name that never reaches the
/// network instead.
constexpr std::string_view kOrigin = kPageHostOrigin;

const wchar_t* reason_phrase(unsigned status) {
  switch (status) {
    case 200: return L"OK";
    case 404: return L"Not Found";
    default: return L"Internal Server Error";
  }
}

std::string bridge_for_top_frame() {
  const auto bridge = bridge_script("(text) => window.chrome.webview.postMessage(text)");
  return fmt::format(
      "if (window === window.top) {{ {} window.chrome.webview.addEventListener('message', (event) => "
      "window.qob.receive(event.data)); }}",
      bridge);
}

/// Decides for the page and for every frame in it.
HRESULT keep_to_the_page(WebView*, NavigationStartingArgs* navigation) {
  TaskText address;
  call(navigation, &NavigationStartingArgsSlots::get_Uri, address.out());
  const auto url = from_wide(address.view());
  if (!is_page_url(url, kOrigin)) {
    log::warn("Refused to show {} in the window", hide_credentials(url));
    call(navigation, &NavigationStartingArgsSlots::put_Cancel, TRUE);
  }
  return S_OK;
}

}  // namespace

PageView::PageView(Com<Environment> environment, Com<Controller> controller, EmbeddedFiles page, Actions& actions)
    : environment_(std::move(environment)), controller_(std::move(controller)), page_(page), actions_(actions) {}

Result<void> PageView::load_page(Window::MessageHandler on_message) {
  on_message_ = std::move(on_message);
  QOB_CHECK(configure());
  auto navigate = handler<ScriptAdded>([this](HRESULT added, LPCWSTR) {
    if (FAILED(added)) {
      log::error("The page gets no connection to the program: error 0x{:08X}", static_cast<unsigned long>(added));
    }
    if (view_) {
      call(view_.get(), &WebViewSlots::Navigate, to_wide(fmt::format("{}/index.html", kOrigin)).c_str());
    }
    return S_OK;
  });
  // The script is in force only once it has been added, so the page is loaded after that.
  return succeeded(call(view_.get(), &WebViewSlots::AddScriptToExecuteOnDocumentCreated,
                        to_wide(bridge_for_top_frame()).c_str(), navigate.get()),
                   "Adding the page's script");
}

Result<void> PageView::configure() {
  QOB_CHECK(
      succeeded(call(controller_.get(), &ControllerSlots::get_CoreWebView2, view_.out()), "Reaching the web view"));
  Com<Settings> settings;
  QOB_CHECK(succeeded(call(view_.get(), &WebViewSlots::get_Settings, settings.out()), "Reading the settings"));
  call(settings.get(), &SettingsSlots::put_IsWebMessageEnabled, TRUE);
  call(settings.get(), &SettingsSlots::put_IsStatusBarEnabled, FALSE);
  call(settings.get(), &SettingsSlots::put_AreDevToolsEnabled, FALSE);
  call(settings.get(), &SettingsSlots::put_IsZoomControlEnabled, FALSE);

  Token token{};
  const auto navigation = handler<NavigationStarting>(keep_to_the_page);
  const auto served = handler<WebResourceRequested>([this](WebView*, WebResourceRequestedArgs* request) {
    serve(request);
    return S_OK;
  });
  const auto received = handler<WebMessageReceived>([this](WebView*, WebMessageReceivedArgs* message) {
    receive(message);
    return S_OK;
  });
  const auto new_window = handler<NewWindowRequested>([this](WebView*, NewWindowRequestedArgs* request) {
    open_new_window(request);
    return S_OK;
  });
  auto* view = view_.get();
  QOB_CHECK(
      succeeded(call(view, &WebViewSlots::add_NavigationStarting, navigation.get(), &token), "Watching navigations"));
  QOB_CHECK(succeeded(call(view, &WebViewSlots::add_FrameNavigationStarting, navigation.get(), &token),
                      "Watching the navigations of frames"));
  QOB_CHECK(
      succeeded(call(view, &WebViewSlots::add_NewWindowRequested, new_window.get(), &token), "Watching new windows"));
  QOB_CHECK(succeeded(call(view, &WebViewSlots::add_WebMessageReceived, received.get(), &token), "Receiving messages"));
  QOB_CHECK(succeeded(call(view, &WebViewSlots::add_WebResourceRequested, served.get(), &token), "Serving the page"));
  // Without a filter the runtime asks for nothing.
  return succeeded(call(view, &WebViewSlots::AddWebResourceRequestedFilter,
                        to_wide(fmt::format("{}/*", kOrigin)).c_str(), kAllResources),
                   "Serving the page");
}

void PageView::deliver(const std::string& message) {
  if (view_) {
    call(view_.get(), &WebViewSlots::PostWebMessageAsString, to_wide(message).c_str());
  }
}

void PageView::serve(WebResourceRequestedArgs* request) {
  Com<WebResourceRequest> asked;
  TaskText address;
  if (FAILED(call(request, &WebResourceRequestedArgsSlots::get_Request, asked.out())) ||
      FAILED(call(asked.get(), &WebResourceRequestSlots::get_Uri, address.out()))) {
    return;
  }
  const auto url = from_wide(address.view());
  if (!is_page_url(url, kOrigin)) {
    return;
  }
  const auto file = serve_page_file(page_, url);
  IStream* body =
      SHCreateMemStream(reinterpret_cast<const BYTE*>(file.body.data()), static_cast<UINT>(file.body.size()));
  if (body == nullptr) {
    log::error("No memory for {}", url);
    return;
  }
  Com<WebResourceResponse> response;
  const auto created = call(environment_.get(), &EnvironmentSlots::CreateWebResourceResponse, body,
                            static_cast<int>(file.status), reason_phrase(file.status), L"", response.out());
  // The response holds the stream now.
  body->Release();
  Com<ResponseHeaders> headers;
  if (FAILED(created) || FAILED(call(response.get(), &WebResourceResponseSlots::get_Headers, headers.out()))) {
    log::error("The web view took no answer for {}", url);
    return;
  }
  call(headers.get(), &ResponseHeadersSlots::AppendHeader, L"Content-Type", to_wide(file.content_type).c_str());
  call(headers.get(), &ResponseHeadersSlots::AppendHeader, L"Access-Control-Allow-Origin", to_wide(kOrigin).c_str());
  call(request, &WebResourceRequestedArgsSlots::put_Response, response.get());
}

void PageView::receive(WebMessageReceivedArgs* message) {
  // The address of the document that sent it.
  TaskText source;
  TaskText text;
  call(message, &WebMessageReceivedArgsSlots::get_Source, source.out());
  if (!is_page_url(from_wide(source.view()), kOrigin)) {
    log::warn("Refused a call from outside the embedded page");
    return;
  }
  if (SUCCEEDED(call(message, &WebMessageReceivedArgsSlots::TryGetWebMessageAsString, text.out()))) {
    on_message_(from_wide(text.view()));
  }
}

/// There is never a second window: an address that another program may open goes to the user's browser.
void PageView::open_new_window(NewWindowRequestedArgs* request) {
  TaskText address;
  call(request, &NewWindowRequestedArgsSlots::get_Uri, address.out());
  call(request, &NewWindowRequestedArgsSlots::put_Handled, TRUE);
  const auto url = from_wide(address.view());
  if (!check_address(url)) {
    log::warn("Refused to show {} in the window", hide_credentials(url));
    return;
  }
  // Not from inside the runtime's call: the shell may wait for messages.
  actions_.post([url] {
    if (const auto opened = open_with_shell(url); !opened) {
      log::warn("{}", opened.error());
    }
  });
}

void PageView::fit(HWND window) {
  RECT client{};
  if (controller_ && GetClientRect(window, &client)) {
    call(controller_.get(), &ControllerSlots::put_Bounds, client);
  }
}

void PageView::show(bool visible) {
  if (controller_) {
    call(controller_.get(), &ControllerSlots::put_IsVisible, visible ? TRUE : FALSE);
  }
}

void PageView::window_moved() {
  if (controller_) {
    call(controller_.get(), &ControllerSlots::NotifyParentWindowPositionChanged);
  }
}

void PageView::focus() {
  if (controller_) {
    call(controller_.get(), &ControllerSlots::MoveFocus, kProgrammatic);
  }
}

void PageView::close() {
  view_.reset();
  if (auto controller = std::move(controller_)) {
    call(controller.get(), &ControllerSlots::Close);
  }
}

}  // namespace qob::gui::webview2
