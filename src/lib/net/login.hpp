#pragma once

#include <optional>
#include <string_view>

#include "base/text.hpp"
#include "host/environment.hpp"
#include "net/netrc.hpp"

// The credentials of a request. qob keeps none: it takes them from the address that it was given, which is never
// stored with them, or from the user's netrc file, and hands them to its own requests and to the programs it starts.
namespace qob {

/// The login for a request to `url`: its own, else one handed over for its origin, else the one that the netrc file
/// holds for its host. A file that cannot be read holds none.
std::optional<Login> login_for(std::string_view url);

/// Whether this process has taken a login, or a user name alone, from an address, which it stores without it.
bool was_given_credentials();

/// For a program that installs from settings that were stored without the logins of `addresses`: the variable through
/// which it takes them over. Empty when none of them has one.
Variables login_handover(const Strings& addresses);

/// Takes the logins that the starting program handed over, and removes them from the environment, so that no program
/// started from here inherits them. The programs that need one get it in their own way.
void take_handed_over_logins();

}  // namespace qob
