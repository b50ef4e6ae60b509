#pragma once

#include <string>
#include <string_view>

namespace qob {

/// `body` as valid UTF-8 without a byte-order mark. It is read as Latin-1 when `content_type` names that charset, and
/// as UTF-8 otherwise.
std::string decode_body_text(std::string_view body, std::string_view content_type);

}  // namespace qob
