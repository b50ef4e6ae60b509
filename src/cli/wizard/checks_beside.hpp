#pragma once

#include <functional>

#include "base/result.hpp"

// A run without questions need not wait for its checks before it fetches: they decide only whether it goes on.
namespace qob::cli {

/// Runs `rest` on a thread of its own while `checks` run on this one, and returns what `checks` return when they
/// fail, and otherwise what `rest` returns. What `rest` writes waits until the checks have passed, and so does what
/// it would put in place (`await_leave_to_publish`). When they fail nothing of `rest` is seen: its work is called off
/// (`host/work_stop.hpp`), and it has ended and taken back what it staged before this returns.
Result<void> run_beside_checks(const std::function<Result<void>()>& checks, std::function<Result<void>()> rest);

/// Returns once the checks that run beside have passed, or at once when none do. Fails when they fail.
Result<void> await_leave_to_publish();

}  // namespace qob::cli
