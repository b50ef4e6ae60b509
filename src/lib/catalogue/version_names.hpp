#pragma once

#include <string_view>

#include "base/result.hpp"

// A version's name becomes folders, file names and part of what other programs write into their own scripts, such as
// the launchers of a Python environment. So it holds only what no shell or script language takes for syntax.
namespace qob {

/// Letters, digits, spaces and ".-_+", in parts that single "/" separate as in a branch such as release/v5.4. No part
/// is "." or "..". Letters beyond ASCII are those of the common alphabets and of Chinese, Japanese and Korean.
bool is_valid_version_name(std::string_view name);

/// Fails with "Invalid version name: …" when it is not.
Result<void> check_version_name(std::string_view name);

}  // namespace qob
