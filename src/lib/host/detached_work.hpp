#pragma once

#include <functional>

namespace qob {

/// Runs `work` at once on a thread beside the caller's, without waiting for it. The thread is kept afterwards for the
/// next work rather than ended: the process may end at any moment, and under Wine a thread that is still ending as
/// its process ends brings the process down with it.
void run_detached(std::function<void()> work);

}  // namespace qob
