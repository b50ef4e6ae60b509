/*
 * Carries out one HTTP exchange on a libcurl handle that may have served before. `exchange_once`
 * clears the handle, sets its options, attaches a `ResponseReader` and runs the transfer, during
 * which libcurl calls back into the reader and the stop check. Afterwards it weighs the outcome in
 * a fixed order: a stop, the reader's own end, libcurl's error, a missing head, a redirect. The
 * handle holds plain pointers to the stop token, the header list, the body and the reader, so
 * these must live until `perform` returns.
 */
#include "net/http_exchange.hpp"

#include <array>

#include "host/file.hpp"
#include "host/processes/work_stop.hpp"
#include "net/login.hpp"

namespace qob {
namespace {

constexpr long kConnectLimitSeconds = 15;
constexpr long kReceiveBufferSize = 512L * 1024;

using HeaderList = std::unique_ptr<curl_slist, decltype(curl_slist_free_all)>;

/// Puts the lines and chunks that libcurl delivers together for the receiver.
class ResponseReader {
 public:
  // Registers its own address with the handle, so a reader must stay where it was built, and must
  // be built after the handle's reset, which would drop the callbacks.
  ResponseReader(CURL* session, const std::string& url, const HttpReceiver& receiver)
      : session_(session), receiver_(receiver), head_{.url = url} {
    curl_easy_setopt(session, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(session, CURLOPT_HEADERFUNCTION, &deliver<&ResponseReader::take_header_line>);
    curl_easy_setopt(session, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(session, CURLOPT_WRITEFUNCTION, &deliver<&ResponseReader::take_chunk>);
    // Otherwise a proxy's answer to CONNECT would pass through `take_header_line` and mix with the
    // server's head.
    curl_easy_setopt(session, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  }

  [[nodiscard]] bool has_head() const { return has_head_; }
  [[nodiscard]] int status() const { return head_.status; }
  // A 304, or a 302 without a Location, is no redirect here and reaches the receiver as an
  // ordinary response.
  [[nodiscard]] bool is_redirect() const {
    return has_location_ && contains(std::vector{301, 302, 303, 307, 308}, head_.status);
  }
  /// Set when it was the reader that ended the transfer.
  [[nodiscard]] const std::optional<Result<void>>& early_end() const { return early_end_; }

 private:
  // Adapts a member function to libcurl's C callback. libcurl passes 1 as the first size, so the
  // second is the length in bytes. Any return value other than that length aborts the transfer,
  // and `early_end_` then tells why.
  template <void (ResponseReader::*kTake)(std::string_view)>
  static std::size_t deliver(char* bytes, std::size_t, std::size_t size, void* self) {
    auto* reader = static_cast<ResponseReader*>(self);
    (reader->*kTake)({bytes, size});
    return reader->early_end_ ? CURL_WRITEFUNC_ERROR : size;
  }

  void take_header_line(std::string_view line) {
    if (has_head_) {
      return;  // A trailer.
    }
    // A status line such as "HTTP/1.1 200 OK" has no colon and is not blank, so it falls through
    // both branches; the blank line ends the head.
    if (const auto field = split_once(line, ":")) {
      take_field(to_lower(field->first), trim(field->second));
    } else if (trim(line).empty()) {
      finish_head();
    }
  }

  void take_field(std::string_view name, std::string_view value) {
    if (name == "content-length") {
      head_.content_length = parse_number<std::uint64_t>(value);
    } else if (name == "content-type") {
      head_.content_type = value;
    } else if (name == "location") {
      // Its presence is enough, since `read_redirect` asks libcurl for the resolved target.
      has_location_ = true;
    }
  }

  void finish_head() {
    long status = 0;
    curl_easy_getinfo(session_, CURLINFO_RESPONSE_CODE, &status);
    head_.status = static_cast<int>(status);
    // After a 100 this stays false, so the lines that follow are read as a new head.
    has_head_ = status >= 200;  // After a 1xx head comes another.
    if (!has_head_ || is_redirect()) {
      return;
    }
    // Without `on_chunk` a success is stored as the early end: the transfer is aborted, yet
    // `exchange_once` reports success. `fetch_head` relies on this.
    if (auto taken = receiver_.on_head(head_); !taken || !receiver_.on_chunk) {
      early_end_ = std::move(taken);
    }
  }

  void take_chunk(std::string_view chunk) {
    // The body of a redirect is read and dropped, so that the receiver gets bytes of the final
    // response alone.
    if (!has_head_ || is_redirect() || chunk.empty()) {
      return;
    }
    if (auto taken = receiver_.on_chunk(chunk); !taken) {
      early_end_ = std::move(taken);
    }
  }

  CURL* session_;
  const HttpReceiver& receiver_;
  HttpHead head_;
  bool has_head_ = false;
  bool has_location_ = false;
  std::optional<Result<void>> early_end_;
};

/// A connection outlives its request, and a shell that inherited it would hold it open for hours.
int prepare_socket(void*, curl_socket_t socket, curlsocktype) {
  keep_from_children(static_cast<File::Native>(socket));
  return CURL_SOCKOPT_OK;
}

void set_limits(CURL* session, const HttpRequest& request) {
  curl_easy_setopt(session, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(session, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  curl_easy_setopt(session, CURLOPT_CONNECTTIMEOUT, kConnectLimitSeconds);
  // Fewer than 1 byte per second throughout `stall_limit`, 30 s by default, counts as a stall. A
  // slow but steady transfer goes on.
  curl_easy_setopt(session, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(session, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_limit.count()));
  // After a redirect the rest of the limit may be used up: -20 ms becomes 1 ms, so that the
  // request times out at once.
  if (request.time_limit) {
    // libcurl takes 0 for no limit at all.
    curl_easy_setopt(session, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request.time_limit->count())));
  }
  // A limit must neither raise a signal among threads nor wait for a name look-up that hangs.
  curl_easy_setopt(session, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(session, CURLOPT_QUICK_EXIT, 1L);
}

// A result other than 0 makes libcurl abort. It calls this about once a second even when no data
// moves, which bounds the delay of a stop.
int check_stop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

/// `stop` must outlive the transfer.
void follow_stop(CURL* session, const std::stop_token& stop) {
  if (stop.stop_possible()) {
    curl_easy_setopt(session, CURLOPT_XFERINFOFUNCTION, check_stop);
    curl_easy_setopt(session, CURLOPT_XFERINFODATA, &stop);
    // Progress calls are off by default, and without this line `check_stop` would never run.
    curl_easy_setopt(session, CURLOPT_NOPROGRESS, 0L);
  }
}

// One token counts, not both: a request with its own stop does not listen to that of the thread's
// work.
std::stop_token stop_of(const HttpRequest& request) {
  if (request.stop.stop_possible()) {
    return request.stop;
  }
  return current_work_token();
}

/// The result must outlive the transfer.
HeaderList set_message(CURL* session, const HttpRequest& request) {
  // The login goes apart from the address, which libcurl may quote.
  curl_easy_setopt(session, CURLOPT_URL, replace_all(trim(without_credentials(request.url)), " ", "%20").c_str());
  if (const auto login = request.only_own_login ? login_in(request.url) : login_for(request.url)) {
    curl_easy_setopt(session, CURLOPT_USERNAME, login->user.c_str());
    curl_easy_setopt(session, CURLOPT_PASSWORD, login->password.c_str());
  }
  if (request.method == HttpMethod::Head) {
    curl_easy_setopt(session, CURLOPT_NOBODY, 1L);
  } else if (request.method == HttpMethod::Post) {
    // The explicit size lets a body contain zero bytes. libcurl does not copy the body, so
    // `request` must stay unchanged until the transfer ends.
    curl_easy_setopt(session, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(session, CURLOPT_POSTFIELDS, request.body.data());
  }
  curl_slist* headers = nullptr;
  for (const auto& line : request.headers) {
    headers = curl_slist_append(headers, line.c_str());
  }
  curl_easy_setopt(session, CURLOPT_HTTPHEADER, headers);
  return {headers, curl_slist_free_all};
}

Result<void> perform(CURL* session) {
  std::array<char, CURL_ERROR_SIZE> detail{};
  curl_easy_setopt(session, CURLOPT_ERRORBUFFER, detail.data());
  const auto code = curl_easy_perform(session);
  // The buffer is about to leave the stack while the handle lives on, so libcurl must forget it.
  curl_easy_setopt(session, CURLOPT_ERRORBUFFER, nullptr);
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for all errors; the general text of the code stands in when
    // it is empty.
    return fail(hide_credentials(detail.front() != '\0' ? detail.data() : curl_easy_strerror(code)));
  }
  return {};
}

Result<std::optional<HttpRedirect>> read_redirect(CURL* session, int status) {
  const char* target = nullptr;
  // libcurl resolves a relative Location such as "/b" against the address of the request. The
  // string belongs to the handle, so it is copied into the result before the next reset.
  curl_easy_getinfo(session, CURLINFO_REDIRECT_URL, &target);
  if (!target) {
    return fail("the server redirected to an invalid address");
  }
  return HttpRedirect{.status = status, .url = target};
}

}  // namespace

Result<std::optional<HttpRedirect>> exchange_once(CURL* session, const HttpRequest& request,
                                                  const HttpReceiver& receiver) {
  QOB_TRY(const auto url, parse_url(request.url));
  // Drops the options of an earlier hop, without which a GET after a POST would still send the
  // body. Open connections survive it.
  curl_easy_reset(session);
  apply_network_environment(session, url);
  curl_easy_setopt(session, CURLOPT_SOCKOPTFUNCTION, prepare_socket);
  set_limits(session, request);
  const auto stop = stop_of(request);
  follow_stop(session, stop);
  const auto headers = set_message(session, request);
  ResponseReader reader(session, request.url, receiver);

  const auto performed = perform(session);
  // Comes first because an abort by `check_stop` would otherwise show as a libcurl error. A stop
  // that arrives just as the transfer finishes also yields "stopped".
  if (stop.stop_requested()) {
    return fail("stopped");
  }
  // The reader's result takes precedence, since its abort makes `perform` fail with a mere write
  // error.
  QOB_CHECK(reader.early_end().value_or(performed));
  if (!reader.has_head()) {
    return fail("the connection was closed before the response was complete");
  }
  return reader.is_redirect() ? read_redirect(session, reader.status()) : std::nullopt;
}

}  // namespace qob
