#pragma once

#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Adds to Windows Terminal's list an entry that dot-sources `profile`, in place of an earlier one for that version
/// name, or for those scripts of its own that `scripts_name` names. The settings are rewritten with sorted keys; after
/// a failure they are as they were.
Result<void> add_windows_terminal_profile(const Path& profile, std::string_view version_name, const Path& icon,
                                          std::string_view scripts_name = {});

}  // namespace qob
