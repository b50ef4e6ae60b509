// The page: it loads its files through the window, then plays the steps of STAND_IN_PAGE, one a line:
//
//   send TEXT               posts TEXT to the program, as the bridge in the page does
//   send-from ADDRESS TEXT  the same from a document at another address
//   wait TEXT               until a message from the program holds TEXT (at most a minute)
//   navigate ADDRESS        the page, or with "frame" a frame in it, asks to go to ADDRESS
//   new-window ADDRESS      the page asks for a window of its own
//   request PATH            the page asks for one more of its files
//   close                   the user closes the window

#include <cstdio>
#include <optional>
#include <vector>

#include "runtime.hpp"

namespace stand_in::webview2 {
namespace {

// In milliseconds, as the delay that a "wait" step hands to later().
constexpr unsigned kLongestWait = 60'000;

// What the page hands to the window's handlers.

struct Navigation {
  std::wstring address;
  // Stays FALSE unless a handler sets it, so what no handler objects to is allowed. New-window
  // requests share this struct and keep their "handled" flag here.
  BOOL cancelled = FALSE;
};
using NavigationObject = Object<NavigationStartingArgs, Navigation>;
// The lambdas capture nothing: each call finds its own state through of(self), so one constant
// table serves all objects of the kind. The tables below work the same way.
const NavigationStartingArgsSlots kNavigationSlots = with_stubs(NavigationStartingArgsSlots{
    .unknown = NavigationObject::kUnknown,
    .get_Uri =
        [](NavigationStartingArgs* self, LPWSTR* address) {
          *address = task_copy(NavigationObject::of(self)->state.address);
          return S_OK;
        },
    .put_Cancel =
        [](NavigationStartingArgs* self, BOOL cancelled) {
          NavigationObject::of(self)->state.cancelled = cancelled;
          return S_OK;
        },
});

using NewWindowObject = Object<NewWindowRequestedArgs, Navigation>;
const NewWindowRequestedArgsSlots kNewWindowSlots = with_stubs(NewWindowRequestedArgsSlots{
    .unknown = NewWindowObject::kUnknown,
    .get_Uri =
        [](NewWindowRequestedArgs* self, LPWSTR* address) {
          *address = task_copy(NewWindowObject::of(self)->state.address);
          return S_OK;
        },
    .put_Handled =
        [](NewWindowRequestedArgs* self, BOOL handled) {
          // Kept in the field that navigations use for "cancelled"; play() reads it back as
          // "handled".
          NewWindowObject::of(self)->state.cancelled = handled;
          return S_OK;
        },
});

// The source is whatever the step says, not necessarily the loaded document, so a step can show
// the window's handler a message from a foreign address.
struct Message {
  std::wstring source;
  std::wstring text;
};
using MessageObject = Object<WebMessageReceivedArgs, Message>;
const WebMessageReceivedArgsSlots kMessageSlots = with_stubs(WebMessageReceivedArgsSlots{
    .unknown = MessageObject::kUnknown,
    .get_Source =
        [](WebMessageReceivedArgs* self, LPWSTR* source) {
          *source = task_copy(MessageObject::of(self)->state.source);
          return S_OK;
        },
    .TryGetWebMessageAsString =
        [](WebMessageReceivedArgs* self, LPWSTR* text) {
          *text = task_copy(MessageObject::of(self)->state.text);
          return S_OK;
        },
});

using RequestObject = Object<WebResourceRequest, std::wstring>;
const WebResourceRequestSlots kRequestSlots = with_stubs(WebResourceRequestSlots{
    .unknown = RequestObject::kUnknown,
    .get_Uri =
        [](WebResourceRequest* self, LPWSTR* address) {
          *address = task_copy(RequestObject::of(self)->state);
          return S_OK;
        },
});

// fetch() fills in the request before it calls the handler. The response stays empty until the
// handler calls put_Response, and an empty one afterwards counts as no answer.
struct Exchange {
  Com<WebResourceRequest> request;
  Com<WebResourceResponse> response;
};
using ExchangeObject = Object<WebResourceRequestedArgs, Exchange>;
const WebResourceRequestedArgsSlots kExchangeSlots = with_stubs(WebResourceRequestedArgsSlots{
    .unknown = ExchangeObject::kUnknown,
    .get_Request =
        [](WebResourceRequestedArgs* self, WebResourceRequest** request) {
          auto& kept = ExchangeObject::of(self)->state.request;
          // By COM's rules the caller releases the pointer it gets. Without a reference of its
          // own, that release would take away the one that the exchange holds.
          kept->slots->unknown.AddRef(kept.get());
          *request = kept.get();
          return S_OK;
        },
    .put_Response =
        [](WebResourceRequestedArgs* self, WebResourceResponse* response) {
          // Kept in the exchange because fetch() reads the response only after the handler has
          // returned and may have released its own pointer.
          ExchangeObject::of(self)->state.response = Com<WebResourceResponse>::borrowed(response);
          return S_OK;
        },
});

// Playing the page.

std::vector<std::string> steps;
// Index of the step to play next; load() sets it back to 0.
std::size_t next_step = 0;
// Never emptied, not even by load(), so a "wait" is also met by a message that came before it.
std::vector<std::string> received;
// Holds a text only while a "wait" is pending. Whichever comes first, the message or the timeout,
// resets it and goes on, so the steps continue only once.
std::optional<std::string> awaited;

std::string origin_of(const std::string& address) {
  const auto host = address.find("://");
  return address.substr(0, host == std::string::npos ? 0 : address.find('/', host + 3));
}

// Asks the window's handler, if it has set one, and reads the verdict from the arguments after the
// call. Without a handler the answer is yes.
bool allows(const Com<NavigationStarting>& handler, const std::string& address) {
  const Com<NavigationStartingArgs> navigation(new NavigationObject(&kNavigationSlots, {.address = widen(address)}));
  if (handler) {
    call(handler.get(), &NavigationStartingSlots::Invoke, the_page().view.get(), navigation.get());
  }
  return !NavigationObject::of(navigation.get())->state.cancelled;
}

std::string header(WebResourceResponse* response, const wchar_t* name) {
  Com<ResponseHeaders> headers;
  TaskText value;
  call(response, &WebResourceResponseSlots::get_Headers, headers.out());
  // A header that cannot be read becomes "(none)", so the line that fetch() notes keeps its shape.
  return SUCCEEDED(call(headers.get(), &ResponseHeadersSlots::GetHeader, name, value.out())) ? narrow(value.view())
                                                                                             : "(none)";
}

std::string content_of(WebResourceResponse* response) {
  IStream* stream = nullptr;
  std::string bytes;
  if (SUCCEEDED(call(response, &WebResourceResponseSlots::get_Content, &stream)) && stream != nullptr) {
    char buffer[65536];
    // The count ends the loop, not the result: a stream may report its end with S_FALSE, which
    // SUCCEEDED lets pass.
    for (ULONG read = 0; SUCCEEDED(stream->Read(buffer, sizeof(buffer), &read)) && read > 0;) {
      bytes.append(buffer, read);
    }
    stream->Release();
  }
  return bytes;
}

/// As the runtime does: the window answers only what its filter asks for.
std::string fetch(const std::string& address) {
  auto& page = the_page();
  const auto filter = narrow(page.filter);
  if (!page.on_request || filter.empty() || address.rfind(filter.substr(0, filter.size() - 1), 0) != 0) {
    note("no answer for " + address);
    return "";
  }
  const Com<WebResourceRequestedArgs> exchange(new ExchangeObject(
      &kExchangeSlots, {.request = Com<WebResourceRequest>(new RequestObject(&kRequestSlots, widen(address)))}));
  call(page.on_request.get(), &WebResourceRequestedSlots::Invoke, page.view.get(), exchange.get());
  // A plain pointer is enough, as the exchange holds the response until this function returns.
  auto* response = ExchangeObject::of(exchange.get())->state.response.get();
  if (response == nullptr) {
    note("no answer for " + address);
    return "";
  }
  int status = 0;
  call(response, &WebResourceResponseSlots::get_StatusCode, &status);
  auto body = content_of(response);
  note("response " + address.substr(origin_of(address).size()) + " " + std::to_string(status) + " " +
       header(response, L"Content-Type") + " " + std::to_string(body.size()) + " bytes, for " +
       header(response, L"Access-Control-Allow-Origin"));
  return body;
}

/// The files that a page names in its attributes.
std::vector<std::string> named_files(const std::string& document) {
  std::vector<std::string> files;
  // The leading space keeps longer names such as data-src from matching. All src files are listed
  // before the href ones, whatever their order in the document.
  for (const std::string attribute : {" src=\"", " href=\""}) {
    for (auto start = document.find(attribute); start != std::string::npos; start = document.find(attribute, start)) {
      start += attribute.size();
      files.push_back(document.substr(start, document.find('"', start) - start));
    }
  }
  return files;
}

// Declared ahead because the steps go round in a circle: play_next_step() calls play(), which
// calls continue_later(), which schedules play_next_step() again.
void play_next_step();

void continue_later() {
  // Scheduled rather than called, so that play() returns before the next step starts and the steps
  // do not nest.
  later(play_next_step);
}

bool was_received(const std::string& text) {
  for (const auto& message : received) {
    if (message.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

void send(const std::string& source, const std::string& text) {
  const auto& page = the_page();
  const Com<WebMessageReceivedArgs> message(
      new MessageObject(&kMessageSlots, {.source = widen(source), .text = widen(text)}));
  if (page.on_message) {
    call(page.on_message.get(), &WebMessageReceivedSlots::Invoke, page.view.get(), message.get());
  }
}

// Plays one step and schedules the next, except for a "wait" that is still open. An unknown verb
// does nothing and is passed over.
void play(const std::string& step) {
  auto& page = the_page();
  const auto space = step.find(' ');
  // Without a space, as in "close", find gives npos: the whole step is the verb and the rest is
  // empty.
  const auto verb = step.substr(0, space);
  const auto rest = space == std::string::npos ? "" : step.substr(space + 1);
  if (verb == "send") {
    send(page.document, rest);
  } else if (verb == "send-from") {
    // Split at the first space only, so the text may hold spaces but the address may not.
    send(rest.substr(0, rest.find(' ')), rest.substr(rest.find(' ') + 1));
  } else if (verb == "navigate" || verb == "frame") {
    // Only the verdict is noted: even when allowed, nothing is loaded and the page's document
    // stays the same.
    const bool allowed = allows(verb == "frame" ? page.on_frame_navigation : page.on_navigation, rest);
    note(verb + " " + rest + (allowed ? " allowed" : " refused"));
  } else if (verb == "new-window") {
    const Com<NewWindowRequestedArgs> request(new NewWindowObject(&kNewWindowSlots, {.address = widen(rest)}));
    call(page.on_new_window.get(), &NewWindowRequestedSlots::Invoke, page.view.get(), request.get());
    note("new-window " + rest + (NewWindowObject::of(request.get())->state.cancelled ? " handled" : " opened"));
  } else if (verb == "request") {
    fetch(origin_of(page.document) + rest);
  } else if (verb == "close") {
    PostMessageW(page.parent, WM_CLOSE, 0, 0);
  } else if (verb == "wait" && !was_received(rest)) {
    // A text that has already come skips this branch and goes straight on to the next step.
    awaited = rest;
    later(
        [rest] {
          // The timer still fires after the message has come, so it must check that its text is
          // still awaited. Comparing texts suffices: a repeated wait for a received text is met at
          // once and never pends.
          if (awaited == rest) {
            note("no message with " + rest);
            awaited.reset();
            continue_later();
          }
        },
        kLongestWait);
    return;
  }
  continue_later();
}

void play_next_step() {
  // The steps end here, with nothing more scheduled, when the list is through or the window has
  // closed.
  if (next_step < steps.size() && !the_page().closed) {
    play(steps[next_step++]);
  }
}

std::vector<std::string> read_steps() {
  std::vector<std::string> lines;
  const wchar_t* file = _wgetenv(L"STAND_IN_PAGE");
  if (FILE* script = file != nullptr ? _wfopen(file, L"rb") : nullptr) {
    std::string line;
    for (int byte = 0; (byte = std::fgetc(script)) != EOF;) {
      // A step is stored when its newline is read, so the last one needs a newline too. Empty
      // lines are skipped.
      if (byte != '\n') {
        line += static_cast<char>(byte);
      } else if (!line.empty()) {
        lines.push_back(std::move(line));
        // A moved-from string has no specified content, so it is emptied before the next line is
        // gathered.
        line.clear();
      }
    }
    std::fclose(script);
  }
  return lines;
}

}  // namespace

// Navigation is asked for first, and a refusal leaves the document and steps as they were.
// Otherwise the document and its named files are fetched before the first step is scheduled.
void load(std::wstring address) {
  auto& page = the_page();
  const auto wanted = narrow(address);
  if (!allows(page.on_navigation, wanted)) {
    note("navigate " + wanted + " refused");
    return;
  }
  if (!page.script_added) {
    note("the page loads without the window's script");
  }
  page.document = wanted;
  const auto document = fetch(wanted);
  for (const auto& file : named_files(document)) {
    // Names with and without a leading slash are both taken from the root of the origin, not from
    // the document's folder.
    fetch(origin_of(wanted) + (file.starts_with("/") ? "" : "/") + file);
  }
  steps = read_steps();
  next_step = 0;
  continue_later();
}

void receive(std::wstring text) {
  // Stored before the check below, since was_received() looks only in this list.
  received.push_back(narrow(text));
  note("received " + received.back());
  if (awaited && was_received(*awaited)) {
    // Reset before going on, so that the timer of this wait finds nothing to do when it fires.
    awaited.reset();
    continue_later();
  }
}

}  // namespace stand_in::webview2
