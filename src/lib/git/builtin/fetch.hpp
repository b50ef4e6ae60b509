#pragma once

#include <string>

#include "base/retry.hpp"
#include "git/builtin/repository.hpp"
#include "git/clone_options.hpp"

namespace qob {

inline constexpr int kFetchAttempts = 3;

/// For `retry`: warns and waits 0.5 s after the first failure and 1 s after the second, and gives up after the third.
RetryDelay delay_between_fetches(int attempt, const Error& error);

/// One attempt to give a new repository its remote "origin", and to fetch from there what the reference needs.
Result<void> fetch_from_origin(const Repository& repository, const CloneOptions& options);

/// One attempt to fetch a commit without its history. No reference is made.
Result<void> fetch_commit(const Repository& repository, const std::string& url, const git_oid& commit);

}  // namespace qob
