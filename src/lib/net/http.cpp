/*
 * Runs a whole request, redirects included, on one session. `stream_request` repeats
 * `exchange_once` until a hop brings no redirect, and `follow` rewrites the copied request between
 * hops. `fetch_head`, `fetch_response` and `fetch_text` are built on it and differ in what they
 * collect from the receiver.
 */
#include "net/http.hpp"

#include "net/body_limit.hpp"
#include "net/body_text.hpp"
#include "net/http_exchange.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

void follow(const HttpRedirect& redirect, HttpRequest& request) {
  request.url = with_credentials_of(request.url, redirect.url);
  // A 307 or 308 repeats a POST as it was; after 301, 302 or 303 it becomes a GET, whose body is
  // not sent.
  const bool keeps_method = redirect.status == 307 || redirect.status == 308;
  if (request.method == HttpMethod::Post && !keeps_method) {
    request.method = HttpMethod::Get;
  }
}

}  // namespace

Result<void> stream_request(const HttpRequest& request, const HttpReceiver& receiver) {
  using namespace std::chrono;
  QOB_TRY(const auto session, open_http_session(request.reuse_connection));
  const auto start = steady_clock::now();
  // Redirects are followed here and not by libcurl, because one that changes the scheme changes the proxy too.
  auto current = request;
  BodyLimit limit(request.max_body_size.value_or(kMaxFileSize), receiver);
  // With `max_redirects` at 10 up to eleven requests go out; with 0 the first redirect already
  // fails.
  for (int followed = 0; followed <= request.max_redirects; ++followed) {
    if (request.time_limit) {
      // The limit spans all hops: of 3000 ms, a first hop of 1200 ms leaves 1800 ms to the next.
      current.time_limit = *request.time_limit - duration_cast<milliseconds>(steady_clock::now() - start);
    }
    QOB_TRY(const auto redirect, exchange_once(session.get(), current, limit.receiver()));
    if (!redirect) {
      return {};
    }
    follow(*redirect, current);
  }
  return fail("too many redirects");
}

Result<HttpHead> fetch_head(const HttpRequest& request) {
  HttpHead head;
  const auto keep_head = [&](const HttpHead& arrived) {
    head = arrived;
    return Result<void>();
  };
  QOB_CHECK(stream_request(request, {.on_head = keep_head}));
  return head;
}

Result<HttpResponse> fetch_response(const HttpRequest& request) {
  std::optional<HttpHead> head;
  std::string body;
  const auto keep_head = [&](const HttpHead& arrived) {
    head = arrived;
    return Result<void>();
  };
  const auto keep_chunk = [&](std::string_view chunk) {
    body += chunk;
    return Result<void>();
  };
  auto bounded = request;
  bounded.max_body_size = request.max_body_size.value_or(kMaxTextSize);
  const auto received = stream_request(bounded, {.on_head = keep_head, .on_chunk = keep_chunk});
  // An error after the head does not fail the call; it ends up in `text`, beside the head.
  if (!head) {
    return fail(received.error());
  }
  return HttpResponse{.head = *head, .text = received.map([&] { return decode_body_text(body, head->content_type); })};
}

Result<std::string> fetch_text(const HttpRequest& request) {
  QOB_TRY(auto response, fetch_response(request));
  return std::move(response.text);
}

}  // namespace qob
