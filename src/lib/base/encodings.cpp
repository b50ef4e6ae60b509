/*
 * Turns bytes of several encodings into UTF-8, one code point at a time, all through
 * `append_utf8`.
 */
#include "base/encodings.hpp"

namespace qob {

std::uint64_t little_endian(std::string_view bytes) {
  std::uint64_t number = 0;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    // Goes from the last byte to the first, so 34 12 gives 0x1234. The cast keeps bytes from 0x80
    // up from being sign-extended.
    number = number << 8 | static_cast<unsigned char>(*byte);
  }
  return number;
}

std::string decode_utf16le(std::string_view bytes) {
  const auto unit_at = [&](std::size_t offset) {
    return static_cast<char32_t>(little_endian(bytes.substr(offset, 2)));
  };
  std::string text;
  for (std::size_t offset = 0; offset + 2 <= bytes.size(); offset += 2) {
    const char32_t unit = unit_at(offset);
    // At the end of the text `unit_at` reads an empty piece as 0, so a lone high half is no pair.
    // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
    if ((unit & 0xFC00) == 0xD800 && (unit_at(offset + 2) & 0xFC00) == 0xDC00) {
      offset += 2;
      append_utf8(text, 0x10000 + ((unit & 0x3FF) << 10 | (unit_at(offset) & 0x3FF)));
    } else {
      append_utf8(text, (unit & 0xF800) == 0xD800 ? U'\uFFFD' : unit);
    }
  }
  return text;
}

std::string decode_windows_1252(std::string_view bytes) {
  // Every other byte is its own code point.
  constexpr std::u32string_view kFrom0x80 = U"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
  // The table is indexed by byte - 0x80, so a lost character would shift those after it.
  static_assert(kFrom0x80.size() == 0x20);
  std::string text;
  for (const unsigned char byte : bytes) {
    append_utf8(text, byte >= 0x80 && byte < 0xA0 ? kFrom0x80[byte - 0x80] : byte);
  }
  return text;
}

std::string decode_latin1(std::string_view bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    append_utf8(text, byte);
  }
  return text;
}

std::string_view without_byte_order_mark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(text.starts_with(kMark) ? kMark.size() : 0);
}

// `code_point` must be no surrogate and at most 0x10FFFF, which the decoders above ensure.
void append_utf8(std::string& text, char32_t code_point) {
  constexpr unsigned kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
  int following = (code_point >= 0x80) + (code_point >= 0x800) + (code_point >= 0x10000);
  // U+20AC has two following bytes: 0xE0 | 0x2 gives E2, then the loop adds 82 and AC.
  text += static_cast<char>(kLeadMarks[following] | code_point >> 6 * following);
  while (following-- > 0) {
    text += static_cast<char>(0x80 | (code_point >> 6 * following & 0x3F));
  }
}

}  // namespace qob
