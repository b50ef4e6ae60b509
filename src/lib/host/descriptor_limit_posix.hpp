#pragma once

#include <sys/resource.h>

// The limit on open descriptors that this process started with, for the programs that it starts.
namespace qob::posix {

/// Absent where it was never raised.
const rlimit* descriptor_limit_for_children();

}  // namespace qob::posix
