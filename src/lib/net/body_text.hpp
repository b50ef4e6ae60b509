#pragma once

#include <string>
#include <string_view>

namespace qob {

/// `body` as valid UTF-8 without a byte-order mark. It is read as Windows-1252 when `content_type` names that charset
/// or Latin-1, and as UTF-8 otherwise.
std::string decode_body_text(std::string_view body, std::string_view content_type);

}  // namespace qob
