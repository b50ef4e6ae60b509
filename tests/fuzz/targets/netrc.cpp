/*
 * Looks up logins in arbitrary netrc text, with and without a user name.
 */
#include "net/netrc.hpp"

#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  for (const std::string_view host : {"a.example", ""}) {
    (void)netrc_login(input, host);
    const auto login = netrc_login(input, host, "ada");
    // Finding no login passes as well.
    require(!login || login->user == "ada", "a login asked for by its user is that user's");
  }
}

}  // namespace qob::fuzz
