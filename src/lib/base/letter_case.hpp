#pragma once

#include <string_view>

namespace qob {

/// Whether the two differ, but not to a host that ignores the case of letters, as Windows does in any script.
bool differ_only_in_case(std::string_view left, std::string_view right);

}  // namespace qob
