#pragma once

#include <string_view>

namespace qob {

/// The version of qob itself.
std::string_view program_version();

}  // namespace qob
