#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"

// The one HTTP client. It speaks http and https only, always checks certificates, obeys the proxy variables and
// SSL_CERT_FILE, and gives up on a server that does not connect or that stalls. Calls block, and any number of threads
// may make them at once; the process may end while one is running.
namespace qob {

enum class HttpMethod { Get, Head, Post };

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::Get;
  /// Whole lines: "User-Agent: qob".
  Strings headers;
  /// Sent with `Post`.
  std::string body;
  /// For the whole exchange.
  std::optional<std::chrono::milliseconds> time_limit;
  /// For a server that sends nothing.
  std::chrono::seconds stall_limit{30};
  int max_redirects = 10;
  /// False takes no name, connection or TLS session from an earlier request.
  bool reuse_connection = true;
  /// Ends the exchange within a second of its request. Without one, the stop of the thread's work does.
  std::stop_token stop;
};

/// The head of the last response, after all redirects.
struct HttpHead {
  /// Where it came from.
  std::string url;
  int status = 0;
  std::optional<std::uint64_t> content_length;
  std::string content_type;

  [[nodiscard]] bool success() const { return status >= 200 && status <= 299; }
  /// "404 Not Found".
  [[nodiscard]] std::string status_text() const;
};

/// Takes a response as it arrives. An error of either function ends the request with that error.
struct HttpReceiver {
  std::function<Result<void>(const HttpHead&)> on_head;
  /// When this is empty, the request ends with the head.
  std::function<Result<void>(std::string_view chunk)> on_chunk;
};

/// No status is an error by itself, here or below.
Result<void> stream_request(const HttpRequest& request, const HttpReceiver& receiver);

/// Returns as soon as the head has arrived; the body is never read.
Result<HttpHead> fetch_head(const HttpRequest& request);

struct HttpResponse {
  HttpHead head;
  /// The body as valid UTF-8, or why it could not be read. A body of more than 64 MiB is refused.
  Result<std::string> text;
};

/// Fails only when no response arrives.
Result<HttpResponse> fetch_response(const HttpRequest& request);

/// The body of whatever response arrives: `fetch_text({.url = url})`.
Result<std::string> fetch_text(const HttpRequest& request);

}  // namespace qob
