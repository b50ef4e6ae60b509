// The environment, the controller and the responses: what the window makes before the page loads.

#include "runtime.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace stand_in::webview2 {
namespace {

// Carries a queued action in its LPARAM, as a pointer to a heap-allocated function that
// `run_later` takes over.
constexpr UINT kLater = WM_APP + 7;

/// A timer's number is the action that it runs.
LRESULT CALLBACK run_later(HWND window, UINT message, WPARAM timer, LPARAM action) {
  // Everything else gets the default handling, including the messages sent while the window is
  // being created. Without it, the creation itself would be refused.
  if (message != kLater && message != WM_TIMER) {
    return DefWindowProcW(window, message, timer, action);
  }
  if (message == WM_TIMER) {
    // A Windows timer repeats until it is killed. It goes before the action runs, because a second
    // WM_TIMER with the same number would point to an action that is already deleted.
    KillTimer(window, timer);
    action = static_cast<LPARAM>(timer);
  }
  // Takes over the object that `later` allocated, so each action runs once and is freed
  // afterwards, even if it throws.
  const std::unique_ptr<std::function<void()>> owned(reinterpret_cast<std::function<void()>*>(action));
  (*owned)();
  return 0;
}

// The window is made on the first call and belongs to the thread that makes this call. Only that
// thread's message loop delivers its messages, so the first use of `later` must come from a thread
// that pumps messages.
HWND messages_window() {
  static const HWND window = [] {
    WNDCLASSW kind{.lpfnWndProc = run_later, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = L"stand-in"};
    RegisterClassW(&kind);
    // A child of HWND_MESSAGE exists only to receive messages: it is never visible and gets no
    // broadcasts.
    return CreateWindowW(L"stand-in", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, kind.hInstance, nullptr);
  }();
  return window;
}

// The environment.

HRESULT STDMETHODCALLTYPE create_controller(Environment*, HWND parent, ControllerCompleted* on_created) {
  // A longer title is cut to 255 characters, and a window without one gives an empty text.
  wchar_t title[256] = L"";
  GetWindowTextW(parent, title, std::size(title));
  note("controller for the window " + narrow(title));
  // Kept so that `put_Bounds` can later measure the window's client area.
  the_page().parent = parent;
  auto handler = Com<ControllerCompleted>::borrowed(on_created);
  // The handler runs from the message loop, after this function has returned, so the action has to
  // hold it until then.
  later([handler = std::move(handler)] {
    const auto controller = new_controller();
    call(handler.get(), &ControllerCompletedSlots::Invoke, S_OK, controller.get());
  });
  return S_OK;
}

const EnvironmentSlots kEnvironmentSlots = with_stubs(EnvironmentSlots{
    .unknown = Part<Environment>::kUnknown,
    .CreateCoreWebView2Controller = create_controller,
    .CreateWebResourceResponse =
        [](Environment*, IStream* body, int status, LPCWSTR reason, LPCWSTR headers, WebResourceResponse** response) {
          return new_response(body, status, reason, headers, response);
        },
});

// E_POINTER goes by name because it is the expected answer to a missing place. Other results are
// written as hex: S_OK becomes "0x00000000", ten characters that fit the buffer with their
// terminator.
std::string answer(HRESULT result) {
  if (result == E_POINTER) {
    return "E_POINTER";
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

/// What the runtime would read: the text, "(null)" for none, or why there is no answer.
std::string option(EnvironmentOptions* options, decltype(EnvironmentOptionsSlots::get_Language) getter) {
  // Stays null if the getter succeeds without giving a text, which reads as "(null)".
  // CoTaskMemFree accepts null, so one call covers every outcome.
  LPWSTR text = nullptr;
  const HRESULT result = getter(options, &text);
  const auto read = FAILED(result) ? answer(result) : text != nullptr ? narrow(text) : "(null)";
  CoTaskMemFree(text);
  return read;
}

/// What an object of the window's answers when asked for something without a place for the answer.
template <class Interface>
std::string without_a_place(Interface* object) {
  // QueryInterface has to answer E_POINTER when its output pointer is null, so the line in the
  // notes shows whether the object checks it.
  return answer(object->slots->unknown.QueryInterface(object, kUnknownId, nullptr));
}

void note_options(IUnknown* given) {
  Com<EnvironmentOptions> options;
  // The null test comes first, since QueryInterface can't be called without an object. Options
  // that don't offer the interface are noted in the same way as none at all.
  if (given == nullptr ||
      FAILED(given->QueryInterface(EnvironmentOptions::id, reinterpret_cast<void**>(options.out())))) {
    note("no options");
    return;
  }
  const auto& slots = *options->slots;
  // Starts as TRUE, so a getter that writes nothing shows up as 1 in the notes.
  BOOL single_sign_on = TRUE;
  slots.get_AllowSingleSignOnUsingOSPrimaryAccount(options.get(), &single_sign_on);
  note("options target=" + option(options.get(), slots.get_TargetCompatibleBrowserVersion) +
       " arguments=" + option(options.get(), slots.get_AdditionalBrowserArguments) +
       " language=" + option(options.get(), slots.get_Language) + " single-sign-on=" + std::to_string(single_sign_on));
  // Calls each getter again with a null output pointer, so the notes show how the object answers
  // instead of writing through it.
  note("options without a place for the answer: query=" + without_a_place(options.get()) +
       " target=" + answer(slots.get_TargetCompatibleBrowserVersion(options.get(), nullptr)) +
       " arguments=" + answer(slots.get_AdditionalBrowserArguments(options.get(), nullptr)) +
       " language=" + answer(slots.get_Language(options.get(), nullptr)) +
       " single-sign-on=" + answer(slots.get_AllowSingleSignOnUsingOSPrimaryAccount(options.get(), nullptr)));
}

// The responses that the window gives for the page's files.

struct Answer {
  // Null for a response without a body. Otherwise it owns one COM reference, released when the
  // last copy of the pointer goes.
  std::shared_ptr<IStream> body;
  int status = 0;
  // In the order in which they came. A repeated name stays as a separate entry.
  std::vector<std::pair<std::wstring, std::wstring>> headers;
};

using HeadersObject = Object<ResponseHeaders, Answer*>;
using ResponseObject = Object<WebResourceResponse, Answer>;

// The state is a pointer to the response's own `Answer`, so a header appended through one headers
// object is also seen through the next one that `get_Headers` makes.
const ResponseHeadersSlots kHeadersSlots = with_stubs(ResponseHeadersSlots{
    .unknown = HeadersObject::kUnknown,
    .AppendHeader =
        [](ResponseHeaders* self, LPCWSTR name, LPCWSTR value) {
          HeadersObject::of(self)->state->headers.emplace_back(name, value);
          return S_OK;
        },
    .GetHeader =
        [](ResponseHeaders* self, LPCWSTR name, LPWSTR* value) {
          // Names compare without regard to case, and the first match wins. A name that isn't
          // there gives E_INVALIDARG and leaves `value` untouched.
          for (const auto& [each, text] : HeadersObject::of(self)->state->headers) {
            if (_wcsicmp(each.c_str(), name) == 0) {
              *value = task_copy(text);
              return S_OK;
            }
          }
          return E_INVALIDARG;
        },
});

const WebResourceResponseSlots kResponseSlots = with_stubs(WebResourceResponseSlots{
    .unknown = ResponseObject::kUnknown,
    .get_Content =
        [](WebResourceResponse* self, IStream** body) {
          *body = ResponseObject::of(self)->state.body.get();
          // The caller receives a reference of its own to release, as COM getters require. A
          // response without a body answers S_OK with null.
          if (*body != nullptr) {
            (*body)->AddRef();
          }
          return S_OK;
        },
    .get_Headers =
        [](WebResourceResponse* self, ResponseHeaders** headers) {
          // The headers live as long as the response, which the page holds while it reads them.
          *headers = new HeadersObject(&kHeadersSlots, &ResponseObject::of(self)->state);
          return S_OK;
        },
    .get_StatusCode =
        [](WebResourceResponse* self, int* status) {
          *status = ResponseObject::of(self)->state.status;
          return S_OK;
        },
});

// Splits a block of header lines into names and values: "A: 1\r\nB:2" gives ("A", "1") and ("B",
// "2").
std::vector<std::pair<std::wstring, std::wstring>> parse_headers(std::wstring_view text) {
  std::vector<std::pair<std::wstring, std::wstring>> headers;
  while (!text.empty()) {
    auto line = text.substr(0, text.find(L'\n'));
    // The last line may have no line feed. For "A: 1" the line's size plus one is 5 but only 4
    // characters are left, and removing more than there are is undefined.
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    // Splits at the first colon, so a value may hold others, as in a web address. A line without a
    // colon, such as an empty one, is dropped.
    if (const auto colon = line.find(L':'); colon != std::wstring_view::npos) {
      auto value = line.substr(colon + 1);
      // Takes off spaces in front and carriage returns at the end, one character a round. Spaces
      // at the end of the value stay.
      while (!value.empty() && (value.front() == L' ' || value.back() == L'\r')) {
        value = value.front() == L' ' ? value.substr(1) : value.substr(0, value.size() - 1);
      }
      headers.emplace_back(line.substr(0, colon), value);
    }
  }
  return headers;
}

}  // namespace

std::string narrow(std::wstring_view text) {
  // Three bytes for each UTF-16 unit are always enough: a single unit needs at most three, and a
  // surrogate pair needs four for its two. The string then shrinks to the size really written.
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr));
  return bytes;
}

std::wstring widen(std::string_view text) {
  // UTF-8 never has fewer bytes than UTF-16 has units, so the text's size is an upper bound: a
  // character of four bytes becomes two units.
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  return wide;
}

void note(std::string_view line) {
  // Without the variable, or if the file can't be opened, the line is silently dropped. The file
  // is closed after each line, so a reader finds every earlier line complete, and binary mode
  // keeps the line feed as it is.
  const wchar_t* file = _wgetenv(L"STAND_IN_WEB_VIEW");
  if (FILE* notes = file != nullptr ? _wfopen(file, L"ab") : nullptr) {
    std::fwrite(line.data(), 1, line.size(), notes);
    std::fputc('\n', notes);
    std::fclose(notes);
  }
}

void later(std::function<void()> action, unsigned delay_ms) {
  // Ownership passes to the message or the timer, and `run_later` takes it back.
  auto* queued = new std::function<void()>(std::move(action));
  if (delay_ms == 0) {
    PostMessageW(messages_window(), kLater, 0, reinterpret_cast<LPARAM>(queued));
  } else {
    // The pointer serves as the timer's number. It is unique while the action waits, so several
    // delayed actions can be pending without replacing one another's timers.
    SetTimer(messages_window(), reinterpret_cast<UINT_PTR>(queued), delay_ms, nullptr);
  }
}

// One page for the whole process, made on first use. The environment, the controller and the view
// all point to it, so their state is shared.
Page& the_page() {
  static Page page;
  return page;
}

// The reason phrase isn't kept. Null `headers` count as an empty list.
HRESULT new_response(IStream* body, int status, LPCWSTR, LPCWSTR headers, WebResourceResponse** response) {
  std::shared_ptr<IStream> kept;
  if (body != nullptr) {
    // The response outlives this call, so it takes its own reference to the stream, and the
    // deleter gives that one back.
    body->AddRef();
    kept.reset(body, [](IStream* stream) { stream->Release(); });
  }
  *response = new ResponseObject(
      &kResponseSlots,
      Answer{.body = std::move(kept), .status = status, .headers = parse_headers(headers ? headers : L"")});
  return S_OK;
}

}  // namespace stand_in::webview2

using namespace stand_in::webview2;

// Answers S_OK at once and delivers the environment later through `on_created`, which must not be
// null because it is queried here. `extern "C"` keeps C++ name mangling out of the exported name.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(BOOL check_running_instance, int runtime_type, LPCWSTR user_data_folder,
                                                IUnknown* options, EnvironmentCompleted* on_created) {
  note("environment kind=" + std::to_string(runtime_type) + " shared=" + std::to_string(check_running_instance) +
       " data=" + narrow(user_data_folder != nullptr ? user_data_folder : L"(none)"));
  note_options(options);
  note("handler without a place for the answer: query=" + without_a_place(on_created));
  auto handler = Com<EnvironmentCompleted>::borrowed(on_created);
  later([handler = std::move(handler)] {
    auto& page = the_page();
    // Stored in the page before the handler hears of it, so the environment stays alive after the
    // handler returns.
    page.environment = Com<Environment>(new Part<Environment>(&kEnvironmentSlots, &page));
    call(handler.get(), &EnvironmentCompletedSlots::Invoke, S_OK, page.environment.get());
  });
  return S_OK;
}
