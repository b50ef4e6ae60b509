#pragma once

#include <optional>
#include <string>

#include "net/http.hpp"
#include "net/http_session.hpp"

namespace qob {

struct HttpRedirect {
  int status = 0;
  std::string url;
};

/// Sends one request and follows nothing. A redirect is returned, and `receiver` hears nothing of it.
Result<std::optional<HttpRedirect>> exchange_once(CURL* session, const HttpRequest& request,
                                                  const HttpReceiver& receiver);

}  // namespace qob
