/*
 * Lets libgit2 fetch over this library's own HTTP requests. libgit2 starts a conversation for a
 * remote and an exchange for a request: first a GET for the list of references, then a POST that
 * asks for objects. An exchange gathers its body and sends nothing until the first read. The
 * address where the GET ended is kept in the conversation, and the POST goes there. Failures are
 * handed back as a libgit2 error text and code.
 */
#include "git/builtin/http_transport.hpp"

#include <git2/sys/errors.h>
#include <git2/sys/transport.h>

#include "base/version.hpp"
#include "git/builtin/libgit2.hpp"
#include "git/builtin/pulled_response.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

constexpr std::string_view kAdvertisementPath = "/info/refs?service=git-upload-pack";
constexpr std::string_view kUploadPackPath = "/git-upload-pack";

/// The talk with one remote.
struct Conversation : git_smart_subtransport {
  /// Where the repository was found, which after a redirect is not where it was sought.
  std::string repository_url;
};

/// One request: libgit2 writes its body, if it has one, and then reads the response.
struct Exchange : git_smart_subtransport_stream {
  // The body grows here until the first read sends it.
  HttpRequest request;
  // Empty until the request is sent, which is how `read_response` knows the first read.
  std::optional<PulledResponse> response;
};

HttpRequest request_for(git_smart_service_t service, const std::string& repository_url) {
  // Some hosts speak git's protocol only to an agent whose name starts like this.
  const std::string agent = fmt::format("User-Agent: git/2.0 (qob {}, libgit2)", program_version());
  if (service == GIT_SERVICE_UPLOADPACK_LS) {
    return {.url = fmt::format("{}{}", repository_url, kAdvertisementPath), .headers = {agent}};
  }
  // The GET has already followed the redirects and its final address is used here, so a POST that
  // is redirected again counts as a failure.
  return {.url = fmt::format("{}{}", repository_url, kUploadPackPath),
          .method = HttpMethod::Post,
          .headers = {agent, "Content-Type: application/x-git-upload-pack-request",
                      "Accept: application/x-git-upload-pack-result"},
          .max_redirects = 0};
}

/// The credentials of `sought` go along only while the server stays the same.
std::string after_redirect(const std::string& sought, std::string_view advertisement_url) {
  // Cuts the advertisement's path and query off again. An address without that path is kept whole.
  std::string found(advertisement_url.substr(0, advertisement_url.rfind("/info/refs")));
  const auto from = parse_url(sought);
  const auto to = parse_url(found);
  // Another server, or an address that cannot be parsed: the result is the found address, without
  // the login of `sought`.
  if (!from || !to || from->origin() != to->origin()) {
    return found;
  }
  // Keeps `sought` up to the first "/" after the host, login included, and adds the new path:
  // "me@host/old" that was redirected to "/new" becomes "me@host/new".
  return sought.substr(0, sought.find('/', from->scheme.size() + std::string_view("://").size())) + to->path;
}

Result<void> send(Exchange& exchange) {
  QOB_TRY(const HttpHead head, exchange.response.emplace(exchange.request).head());
  if (!head.success()) {
    return fail("the server answered {}", head.status_text());
  }
  // The prefix covers both the "advertisement" and the "result" type. An ordinary web page, such
  // as a login form sent with status 200, stops here instead of reaching libgit2's parser.
  if (!head.content_type.starts_with("application/x-git-upload-pack-")) {
    return fail("the server does not speak git's protocol: it sent {}", debug_text(head.content_type));
  }
  // Just the GET moves the address. The cast holds because `start_exchange` sets `subtransport` to
  // the conversation that made the exchange.
  if (exchange.request.method == HttpMethod::Get) {
    std::string& url = static_cast<Conversation*>(exchange.subtransport)->repository_url;
    url = after_redirect(url, head.url);
  }
  return {};
}

Result<std::size_t> read_response(Exchange& exchange, std::span<char> buffer) {
  // libgit2 has no call that ends a body, so the first read is the sign that it is complete.
  if (!exchange.response) {
    QOB_CHECK(send(exchange));
  }
  return exchange.response->read(buffer);
}

int refuse(const std::string& message) {
  // The message can contain the address, and the text set here surfaces in logs and errors.
  git_error_set_str(GIT_ERROR_HTTP, hide_credentials(message).c_str());
  return GIT_ERROR;
}

int on_read(git_smart_subtransport_stream* stream, char* buffer, std::size_t size, std::size_t* bytes_read) {
  const auto count = read_response(*static_cast<Exchange*>(stream), {buffer, size});
  *bytes_read = count.value_or(0);
  // Zero bytes together with `GIT_OK` tell libgit2 that the response has ended, so a failure needs
  // its own code.
  return count ? GIT_OK : refuse(count.error().message);
}

int on_write(git_smart_subtransport_stream* stream, const char* bytes, std::size_t size) {
  // libgit2 may deliver the body in several pieces, so they are appended.
  static_cast<Exchange*>(stream)->request.body.append(bytes, size);
  return GIT_OK;
}

int start_exchange(git_smart_subtransport_stream** stream, git_smart_subtransport* transport, const char* url,
                   git_smart_service_t service) {
  auto& conversation = *static_cast<Conversation*>(transport);
  // The listing must come first: it sets the address that a later upload-pack exchange uses in
  // place of its own `url`. The trailing "/" goes because the paths added to it begin with one.
  if (service == GIT_SERVICE_UPLOADPACK_LS) {
    conversation.repository_url = trim_end(url, "/");
  } else if (service != GIT_SERVICE_UPLOADPACK) {
    // The services for pushing end up here, before an exchange is allocated.
    return refuse("this transport only fetches");
  }
  *stream = new Exchange{{.subtransport = transport,
                          .read = on_read,
                          .write = on_write,
                          .free = [](git_smart_subtransport_stream* done) { delete static_cast<Exchange*>(done); }},
                         request_for(service, conversation.repository_url)};
  return GIT_OK;
}

// libgit2 owns the conversation and deletes it through `free`. `close` has nothing to do, since a
// response belongs to its exchange.
int start_conversation(git_smart_subtransport** transport, git_transport* /*owner*/, void* /*parameter*/) {
  *transport =
      new Conversation{{.action = start_exchange,
                        .close = [](git_smart_subtransport*) -> int { return GIT_OK; },
                        .free = [](git_smart_subtransport* done) { delete static_cast<Conversation*>(done); }}};
  return GIT_OK;
}

}  // namespace

Result<void> register_http_transport() {
  // Static because libgit2 keeps the pointer and reads the definition whenever a remote is opened.
  // `rpc` marks the protocol as stateless: a request gets one response, with no open line between
  // them.
  static git_smart_subtransport_definition definition{.callback = start_conversation, .rpc = 1};
  for (const char* scheme : {"http", "https"}) {
    // libgit2 refuses a scheme that is already registered, so a second call fails.
    QOB_CHECK(git_result(git_transport_register(scheme, git_transport_smart, &definition)));
  }
  return {};
}

}  // namespace qob
