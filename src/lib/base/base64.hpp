#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace qob {

/// The standard alphabet, with padding.
std::string encode_base64(std::string_view bytes);

/// Accepts only what `encode_base64` can write: no white space, exact padding, no stray bits.
Result<std::string> decode_base64(std::string_view text);

}  // namespace qob
