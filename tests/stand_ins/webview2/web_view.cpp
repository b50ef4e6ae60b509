// The controller, the web view and its settings: what the window calls.

#include <cstdio>

#include "runtime.hpp"

namespace stand_in::webview2 {
namespace {

// Leads from the interface pointer that the window holds back to the object behind it, and so to
// the shared page.
Page* page_of(Controller* self) {
  return Part<Controller>::of(self)->state;
}

Page* page_of(WebView* self) {
  return Part<WebView>::of(self)->state;
}

// Holds one handler for each event, so a second registration replaces the first. The token is 1
// for every event and doesn't tell registrations apart.
template <class Handler>
HRESULT keep(Com<Handler>& kept, Handler* given, Token* token) {
  kept = Com<Handler>::borrowed(given);
  *token = 1;
  return S_OK;
}

const ControllerSlots kControllerSlots = with_stubs(ControllerSlots{
    .unknown = Part<Controller>::kUnknown,
    .put_IsVisible =
        [](Controller*, BOOL visible) {
          note("visible " + std::to_string(visible));
          return S_OK;
        },
    .put_Bounds =
        [](Controller* self, RECT bounds) {
          // Measured at the moment of the call, so the line in the notes shows whether the bounds
          // match the parent's size at that time. A client area starts at 0, 0, so its right and
          // bottom are its width and height.
          RECT client{};
          GetClientRect(page_of(self)->parent, &client);
          note("bounds " + std::to_string(bounds.left) + " " + std::to_string(bounds.top) + " " +
               std::to_string(bounds.right) + " " + std::to_string(bounds.bottom) + " in a client area of " +
               std::to_string(client.right) + " " + std::to_string(client.bottom));
          return S_OK;
        },
    .MoveFocus =
        [](Controller*, MoveFocusReason reason) {
          note("focus " + std::to_string(reason));
          return S_OK;
        },
    .NotifyParentWindowPositionChanged = [](Controller*) { return S_OK; },
    .Close =
        [](Controller* self) {
          note("closed");
          // Only marks the page as closed; the page's handlers and view stay in place.
          page_of(self)->closed = true;
          return S_OK;
        },
    .get_CoreWebView2 =
        [](Controller* self, WebView** view) {
          auto& page = *page_of(self);
          // The view is made on the first request and kept in the page, so later requests get the
          // same object.
          if (!page.view) {
            page.view = new_web_view();
          }
          // The page keeps its own reference, so the caller needs another one. Without it, the
          // caller's release would free the view that the page still points to.
          page.view->slots->unknown.AddRef(page.view.get());
          *view = page.view.get();
          return S_OK;
        },
});

// A slot is a plain function pointer with no room for captured data, so the setting's name comes
// in as a template argument and each setting gets a function of its own.
template <const char* name>
HRESULT STDMETHODCALLTYPE note_setting(Settings*, BOOL value) {
  note(std::string("setting ") + name + " " + std::to_string(value));
  return S_OK;
}

// A string literal can't be a template argument, but a constant array with static storage can,
// which is why the names are declared here.
constexpr char kWebMessages[] = "IsWebMessageEnabled";
constexpr char kStatusBar[] = "IsStatusBarEnabled";
constexpr char kDevTools[] = "AreDevToolsEnabled";
constexpr char kZoom[] = "IsZoomControlEnabled";

const SettingsSlots kSettingsSlots = with_stubs(SettingsSlots{
    .unknown = Part<Settings>::kUnknown,
    .put_IsWebMessageEnabled = note_setting<kWebMessages>,
    .put_IsStatusBarEnabled = note_setting<kStatusBar>,
    .put_AreDevToolsEnabled = note_setting<kDevTools>,
    .put_IsZoomControlEnabled = note_setting<kZoom>,
});

// Opening with "wb" replaces what was there, so only the script added last remains. It is written
// as UTF-8, with its line ends unchanged.
void save_script(LPCWSTR script) {
  const wchar_t* notes = _wgetenv(L"STAND_IN_WEB_VIEW");
  if (FILE* file = notes != nullptr ? _wfopen((std::wstring(notes) + L".script").c_str(), L"wb") : nullptr) {
    const auto text = narrow(script);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}

// `get_Settings` makes a new object at each call. That loses nothing, since a setting is only
// noted and never stored.
const WebViewSlots kWebViewSlots = with_stubs(WebViewSlots{
    .unknown = Part<WebView>::kUnknown,
    .get_Settings =
        [](WebView* self, Settings** settings) {
          *settings = new Part<Settings>(&kSettingsSlots, page_of(self));
          return S_OK;
        },
    .Navigate =
        [](WebView*, LPCWSTR address) {
          note("navigate " + narrow(address));
          // The address is copied because the caller's pointer need only be valid during the call.
          // The load waits for the message loop, so `Navigate` returns before the page starts.
          later([address = std::wstring(address)] { load(address); });
          return S_OK;
        },
    .add_NavigationStarting = [](WebView* self, NavigationStarting* handler,
                                 Token* token) { return keep(page_of(self)->on_navigation, handler, token); },
    .add_FrameNavigationStarting =
        [](WebView* self, NavigationStarting* handler, Token* token) {
          return keep(page_of(self)->on_frame_navigation, handler, token);
        },
    .AddScriptToExecuteOnDocumentCreated =
        [](WebView* self, LPCWSTR script, ScriptAdded* on_added) {
          save_script(script);
          // Set at once, while the handler hears of it only from the message loop. A navigation
          // queued after this call therefore finds the script already in place.
          page_of(self)->script_added = true;
          later([handler = Com<ScriptAdded>::borrowed(on_added)] {
            call(handler.get(), &ScriptAddedSlots::Invoke, S_OK, L"1");
          });
          return S_OK;
        },
    .PostWebMessageAsString =
        [](WebView*, LPCWSTR text) {
          // Runs inside the window's own call, unlike `Navigate`, so whatever `receive` does has
          // happened when this returns.
          receive(text);
          return S_OK;
        },
    .add_WebMessageReceived = [](WebView* self, WebMessageReceived* handler,
                                 Token* token) { return keep(page_of(self)->on_message, handler, token); },
    .add_NewWindowRequested = [](WebView* self, NewWindowRequested* handler,
                                 Token* token) { return keep(page_of(self)->on_new_window, handler, token); },
    .add_WebResourceRequested = [](WebView* self, WebResourceRequested* handler,
                                   Token* token) { return keep(page_of(self)->on_request, handler, token); },
    .AddWebResourceRequestedFilter =
        [](WebView* self, LPCWSTR filter, ResourceContext context) {
          // One filter is kept, and a later one replaces it. The resource context is noted but not
          // stored.
          page_of(self)->filter = filter;
          note("filter " + narrow(filter) + " " + std::to_string(context));
          return S_OK;
        },
});

}  // namespace

// Controller and view are built around the same page pointer, so a handler registered on the view
// and the parent that the controller measures lie in one place.
Com<Controller> new_controller() {
  return Com<Controller>(new Part<Controller>(&kControllerSlots, &the_page()));
}

Com<WebView> new_web_view() {
  return Com<WebView>(new Part<WebView>(&kWebViewSlots, &the_page()));
}

}  // namespace stand_in::webview2
