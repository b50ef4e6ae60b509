#pragma once

#include <string>
#include <string_view>

namespace qob {

/// A GUID without braces that depends on `text` alone. Terminal settings hold these, so the rule must never change.
std::string generate_profile_guid(std::string_view text);

}  // namespace qob
