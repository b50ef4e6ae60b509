/*
 * Hands out libcurl handles and sets the proxy and certificates on them. `open_http_session` loads
 * libcurl before it touches the pool, since the function pointers are null until then. A pooled
 * handle belongs to one session at a time, and the session's deleter puts it back with its
 * connections still open. The lock guards the list and not the use of a handle.
 */
#include "net/http_session.hpp"

#include <mutex>
#include <vector>

#include "base/openssl.hpp"
#include "base/text.hpp"
#include "host/environment.hpp"
#include "host/host.hpp"

namespace qob {
namespace {

class IdleSessions {
 public:
  IdleSessions() {
    start_openssl();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  }

  CURL* take() {
    const std::scoped_lock lock(mutex_);
    if (sessions_.empty()) {
      return curl_easy_init();
    }
    // The handle returned last is the one whose connections are likeliest to be still open.
    auto* session = sessions_.back();
    sessions_.pop_back();
    return session;
  }

  void put_back(CURL* session) {
    // The options may point to objects of the finished request, so they go before another thread
    // can take the handle.
    curl_easy_reset(session);
    const std::scoped_lock lock(mutex_);
    sessions_.push_back(session);
  }

 private:
  std::mutex mutex_;
  std::vector<CURL*> sessions_;
};

/// Never destroyed: a request may still be running on another thread when the process ends.
IdleSessions& idle_sessions() {
  static auto& sessions = *new IdleSessions;
  return sessions;
}

/// The value of the first of `names` that has one, in lower or upper case; else empty.
std::string first_variable(const Strings& names) {
  for (const auto& name : names) {
    for (const auto& spelling : {name, to_upper(name)}) {
      if (auto value = environment_variable(spelling); value && !value->empty()) {
        return *value;
      }
    }
  }
  return {};
}

}  // namespace

Result<HttpSession> open_http_session(bool reuse_connections) {
  QOB_CHECK(load_libcurl());
  auto& idle = idle_sessions();
  // A null handle never reaches `put_back`, because a `unique_ptr` does not call its deleter for
  // null.
  auto session = reuse_connections ? HttpSession(idle.take(), [](CURL* used) { idle_sessions().put_back(used); })
                                   : HttpSession(curl_easy_init(), curl_easy_cleanup);
  if (!session) {
    return fail("the HTTP client could not be created");
  }
  return session;
}

void apply_network_environment(CURL* session, const Url& url) {
  // For an https address the order is https_proxy, HTTPS_PROXY, all_proxy, ALL_PROXY.
  curl_easy_setopt(session, CURLOPT_PROXY, first_variable({url.scheme + "_proxy", "all_proxy"}).c_str());
  curl_easy_setopt(session, CURLOPT_NOPROXY, first_variable({"no_proxy"}).c_str());
  if (const auto file = environment_variable("SSL_CERT_FILE"); file && !file->empty()) {
    curl_easy_setopt(session, CURLOPT_CAINFO, file->c_str());
    curl_easy_setopt(session, CURLOPT_PROXY_CAINFO, file->c_str());
  }
  if (on_windows()) {
    curl_easy_setopt(session, CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});
    curl_easy_setopt(session, CURLOPT_PROXY_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});
  }
}

}  // namespace qob
