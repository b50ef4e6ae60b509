#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/path.hpp"
#include "net/url.hpp"

// The netrc file, in which users keep the logins of the servers that they use, for curl, git and pip alike.
namespace qob {

/// The login of the first `machine` entry for `host` in the text of a netrc file, else of its `default` entry. With a
/// `user`, only an entry of that login counts. Names are compared without regard to case, and a token may be quoted.
std::optional<Login> netrc_login(std::string_view text, std::string_view host, std::string_view user = {});

/// `~/.netrc`, on Windows `_netrc` in the user's profile folder; absent without a home folder.
std::optional<Path> netrc_file();

/// For a message: the same, or only the file's name without a home folder.
Path shown_netrc_file();

}  // namespace qob
