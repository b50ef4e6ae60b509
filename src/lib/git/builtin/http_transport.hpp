#pragma once

#include "base/result.hpp"

namespace qob {

/// Makes libgit2 reach http and https addresses through qob's HTTP client, so that one set of rules for certificates,
/// proxies and time limits holds for downloads and for git, on every host.
Result<void> register_http_transport();

}  // namespace qob
