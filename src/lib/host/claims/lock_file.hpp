#pragma once

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// What stands where a lock file goes when it is not a plain file. It is never opened for its lock, as a device may
/// act on being opened, a pipe would not open until it has a writer, and a link would lend the lock, and its removal,
/// to a file elsewhere.
enum class NotALockFile { Directory, Link, Pipe, Socket, Device };

/// The refusal of such a thing, which is left as it is: its path and what it is, in the chosen language.
Error not_a_lock_file(const Path& lock, NotALockFile found);

}  // namespace qob
