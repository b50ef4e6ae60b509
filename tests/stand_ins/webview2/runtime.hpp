#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gui/shell/webview2/objects.hpp"

// A WebView2 runtime for the tests, made from the same declarations as the window. Instead of a browser it has a page
// that plays its part as the test's script says, and it writes down what it saw.
//
//   STAND_IN_WEB_VIEW   the file of what it saw, a line each; the script that the window put into every page goes to
//                       the same name with ".script" after it
//   STAND_IN_PAGE       the page's script, a step a line: see page.cpp
namespace stand_in::webview2 {

using namespace qob::gui::webview2;

std::string narrow(std::wstring_view text);
std::wstring widen(std::string_view text);

/// Appends a line to the file of what was seen.
void note(std::string_view line);

/// Runs `action` from the message loop of the thread that made the environment, as the runtime's answers come.
void later(std::function<void()> action, unsigned delay_ms = 0);

/// Fills the slots that the window never calls, so that a call of one fails instead of crashing.
template <class Slots>
Slots with_stubs(Slots slots) {
  static const auto not_implemented = []() -> HRESULT { return E_NOTIMPL; };
  HRESULT (*stub)() = not_implemented;
  auto* entries = reinterpret_cast<void**>(&slots);
  for (std::size_t index = 0; index < sizeof(Slots) / sizeof(void*); ++index) {
    if (entries[index] == nullptr) {
      entries[index] = reinterpret_cast<void*>(stub);
    }
  }
  return slots;
}

/// What the window registered, and what the page is showing.
struct Page {
  HWND parent = nullptr;
  Com<Environment> environment;
  Com<NavigationStarting> on_navigation;
  Com<NavigationStarting> on_frame_navigation;
  Com<WebMessageReceived> on_message;
  Com<NewWindowRequested> on_new_window;
  Com<WebResourceRequested> on_request;
  Com<WebView> view;
  std::wstring filter;
  bool script_added = false;
  std::string document;
  bool closed = false;
};

Page& the_page();

/// An object of the runtime's whose state is all in the page.
template <class Interface>
using Part = Object<Interface, Page*>;

Com<Controller> new_controller();
Com<WebView> new_web_view();
HRESULT new_response(IStream* body, int status, LPCWSTR reason, LPCWSTR headers, WebResourceResponse** response);

/// The window has asked for `address`: the page loads it with its files, then plays its script.
void load(std::wstring address);
/// The window has posted a message to the page.
void receive(std::wstring text);

}  // namespace stand_in::webview2
