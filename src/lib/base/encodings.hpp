#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qob {

/// The number in at most eight bytes, the lowest first.
std::uint64_t little_endian(std::string_view bytes);

/// These two give valid UTF-8 for any bytes. Half a surrogate pair becomes U+FFFD.
std::string decode_utf16le(std::string_view bytes);
std::string decode_windows_1252(std::string_view bytes);
/// Each byte as the code point of its number, which encoding as Latin-1 turns back into the same bytes.
std::string decode_latin1(std::string_view bytes);

/// The text after its UTF-8 byte-order mark, when it has one. The result points into `text`.
std::string_view without_byte_order_mark(std::string_view text);

void append_utf8(std::string& text, char32_t code_point);

}  // namespace qob
