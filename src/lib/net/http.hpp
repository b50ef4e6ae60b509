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

/// The bounds of a body whose size nobody states. The largest list or catalogue that is read into memory has a few
/// hundred kilobytes, so 8 MiB leaves room to grow and still keeps an endless answer from costing memory. A file of no
/// stated size may be an offline archive, which carries the framework and every tool and has some gigabytes: 32 GiB
/// stops only an answer that would never end.
inline constexpr std::uint64_t kMaxTextSize = std::uint64_t{8} << 20;
inline constexpr std::uint64_t kMaxFileSize = std::uint64_t{32} << 30;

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
  /// True sends no login but the address's own: none from the netrc file, whose `default` entry serves any host, and
  /// none of a mirror's. For a server that no login was written for.
  bool only_own_login = false;
  /// The most that the body may hold, else `kMaxTextSize` for a body read into memory and `kMaxFileSize` otherwise.
  /// A Content-Length above it ends the request before the body, and its first byte beyond it ends it there, both
  /// with `TooLarge`.
  std::optional<std::uint64_t> max_body_size;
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
  /// The body as valid UTF-8, or why it could not be read.
  Result<std::string> text;
};

/// Fails only when no response arrives.
Result<HttpResponse> fetch_response(const HttpRequest& request);

/// The body of whatever response arrives: `fetch_text({.url = url})`.
Result<std::string> fetch_text(const HttpRequest& request);

}  // namespace qob
