/*
 * Refuses a path when its whole text or a single name has too many bytes for the system.
 */
#include <limits.h>

#include <algorithm>
#include <cerrno>

#include "host/os_error.hpp"
#include "host/path_limits.hpp"
#include "host/path_syntax.hpp"

namespace qob {

Result<void> check_path_length(const Path& path) {
  // PATH_MAX counts the NUL at the end.
  const auto names = split_path(path.text(), current_host()).names;
  // On Linux, with PATH_MAX at 4096, 4095 bytes still pass.
  const bool too_long = path.text().size() >= PATH_MAX ||
                        std::ranges::any_of(names, [](std::string_view name) { return name.size() > NAME_MAX; });
  return too_long ? fail(os_error(ENAMETOOLONG)) : Result<void>();
}

}  // namespace qob
