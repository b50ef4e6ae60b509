#pragma once

#include <memory>

#include "base/result.hpp"
#include "net/libcurl.hpp"
#include "net/url.hpp"

namespace qob {

/// A libcurl handle without options, and the connections that it keeps open.
using HttpSession = std::unique_ptr<CURL, void (*)(CURL*)>;

/// With `reuse_connections` the session may have served before, and is kept for later requests when it is let go.
Result<HttpSession> open_http_session(bool reuse_connections);

/// Sets the proxy for `url` and the trusted certificates, as the environment names them.
void apply_network_environment(CURL* session, const Url& url);

}  // namespace qob
