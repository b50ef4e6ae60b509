#pragma once

#include <string>

#include "host/host.hpp"
#include "host/processes/process.hpp"

namespace qob {

/// In the order of their results.
enum class SanityCheck { AppAlias, Version, Pip, Venv, Stdlib, Ctypes, Ssl };

struct SanityCheckResult {
  /// What the check found, for the user: the interpreter's output or an error.
  std::string message;
  bool passed = false;
  SanityCheck check = SanityCheck::AppAlias;
};

/// Judges one run of the interpreter by its exit code.
SanityCheckResult make_check_result(SanityCheck check, const Result<CommandOutput>& run);

/// The keys of the check's name, and of the advice for when it fails.
std::string sanity_check_key(SanityCheck check);
std::string sanity_hint_key(SanityCheck check, Host host = current_host());

}  // namespace qob
