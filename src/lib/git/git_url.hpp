#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace qob {

/// Accepts what git can fetch from: a URL, an address of the form "user@host:path", or a local path.
Result<void> check_git_url(std::string_view url);

/// Resolves an address that starts with "./" or "../" against the parent repository's, as git does: each ".." takes
/// one segment off `base`. Any other address, and any address against a local path, is returned unchanged.
Result<std::string> resolve_submodule_url(std::string_view url, std::string_view base);

}  // namespace qob
