#include "catalogue/version_names.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "base/text.hpp"

namespace qob {
namespace {

/// Blocks of letters, without their punctuation; PowerShell and the ANSI code pages of Windows take some of that for
/// quotes.
constexpr std::array<std::pair<char32_t, char32_t>, 10> kLettersBeyondAscii = {{
    {0x00C0, 0x00D6},  // Latin-1, without the multiplication sign
    {0x00D8, 0x00F6},  // and without the division sign
    {0x00F8, 0x024F},  // Latin Extended-A and -B
    {0x0370, 0x03FF},  // Greek
    {0x0400, 0x052F},  // Cyrillic
    {0x3040, 0x30FF},  // Hiragana and Katakana
    {0x3400, 0x4DBF},  // CJK Extension A
    {0x4E00, 0x9FFF},  // CJK Unified Ideographs
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xF900, 0xFAFF},  // CJK Compatibility Ideographs
}};

bool is_allowed_ascii(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) ||
         std::string_view(" .-_+").find(c) != std::string_view::npos;
}

bool is_letter_beyond_ascii(char32_t code) {
  return std::ranges::any_of(kLettersBeyondAscii,
                             [code](const auto& block) { return code >= block.first && code <= block.second; });
}

bool has_allowed_characters(std::string_view part) {
  if (!is_valid_utf8(part)) {
    return false;
  }
  while (!part.empty()) {
    if (static_cast<unsigned char>(part.front()) < 0x80) {
      if (!is_allowed_ascii(part.front())) {
        return false;
      }
      part.remove_prefix(1);
      continue;
    }
    const auto length = static_cast<std::size_t>(std::countl_one(static_cast<unsigned char>(part.front())));
    if (!is_letter_beyond_ascii(code_point(part.substr(0, length)))) {
      return false;
    }
    part.remove_prefix(length);
  }
  return true;
}

}  // namespace

bool is_valid_version_name(std::string_view name) {
  const Strings parts = split(name, "/");
  return std::ranges::all_of(parts, [](const std::string& part) {
    return !part.empty() && part != "." && part != ".." && has_allowed_characters(part);
  });
}

Result<void> check_version_name(std::string_view name) {
  if (!is_valid_version_name(name)) {
    return fail("Invalid version name: {}", printable(name));
  }
  return {};
}

}  // namespace qob
