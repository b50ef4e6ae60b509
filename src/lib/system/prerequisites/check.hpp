#pragma once

#include "base/result.hpp"
#include "base/text.hpp"

// Whether the programs that an installation needs are there. Windows is asked through PowerShell, which a managed
// machine may block; other hosts only need a look at PATH.
namespace qob {

struct PrerequisitesCheckResult {
  Strings missing;
  /// False, with `shell_failed` true and nothing missing, when no shell at all could run.
  bool can_verify = true;
  bool shell_failed = false;
};

/// Python is not among them: it has checks of its own.
Strings get_required_prerequisites();

/// Fails when PowerShell cannot be used although the plain shell can.
Result<PrerequisitesCheckResult> check_prerequisites_with_result();

/// The missing ones of what the QEMU tools need.
Result<Strings> check_qemu_prerequisites();

/// Whether the host's plain shell runs a command.
bool verify_shell_execution();

}  // namespace qob
