#pragma once

#include <optional>
#include <string_view>

#include "net/netrc.hpp"

// The credentials of a request. qob keeps none: it takes them from the address that it was given, which is never
// stored with them, or from the user's netrc file, and hands them to its own requests and to the programs it starts.
namespace qob {

/// The login for a request to `url`: its own, else the one that the netrc file holds for its host. A file that cannot
/// be read holds none.
std::optional<Login> login_for(std::string_view url);

/// Whether this process has taken a login, or a user name alone, from an address, which it stores without it.
bool was_given_credentials();

}  // namespace qob
