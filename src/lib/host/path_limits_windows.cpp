#include <algorithm>

#include "host/calls_windows.hpp"
#include "host/path_limits.hpp"
#include "host/path_syntax.hpp"

namespace qob {
namespace {

/// In UTF-16 units. The long form of a path is what makes the first reachable; the second is that of NTFS.
constexpr std::size_t kLongestPath = 32'767;
constexpr std::size_t kLongestName = 255;

}  // namespace

Result<void> check_path_length(const Path& path) {
  const auto names = split_path(path.text(), current_host()).names;
  const bool too_long =
      win32::to_wide(to_extended_length(path.text())).size() >= kLongestPath ||
      std::ranges::any_of(names, [](std::string_view name) { return win32::to_wide(name).size() > kLongestName; });
  return too_long ? fail(os_error(ERROR_FILENAME_EXCED_RANGE)) : Result<void>();
}

}  // namespace qob
