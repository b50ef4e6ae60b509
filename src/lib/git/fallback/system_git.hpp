#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "host/processes/process.hpp"

// The system's git, made to behave like qob's own requests: it speaks English, trusts SSL_CERT_FILE, gives up on a
// server that stalls, and asks for no password when nobody can answer.
namespace qob {

/// The environment that gives git the logins of the servers of `addresses`, from the addresses themselves or the netrc
/// file. It names a credential helper that reads them from the environment and keeps git from storing them anywhere.
Variables git_login_variables(const Strings& addresses);

/// Captures both outputs, standard error as valid UTF-8. `logins` comes from `git_login_variables`.
Result<CommandOutput> run_git(Strings arguments, const Path& directory, const Variables& logins = {});

/// Hands over each line of standard error as it comes, also one that git overwrites, and returns the exit code.
Result<std::int32_t> follow_git(Strings arguments, const Path& directory,
                                const std::function<void(std::string_view)>& on_line, const Variables& logins = {});

}  // namespace qob
