/*
 * Measures and cuts UTF-8 text by the columns it takes on a terminal. `take_piece` splits off one
 * character or one whole style at a time and `width_of` gives its columns; `display_width` and
 * `break_into_rows` are loops over these two, and `wrap_words` and `shorten` build on them. A
 * style is thus never cut in the middle and takes no room.
 */
#include "cli/terminal/text_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "cli/terminal/style.hpp"

namespace qob::cli {
namespace {

// Both ends belong to the range.
struct Range {
  char32_t first;
  char32_t last;
};

// The C library's wcwidth depends on the locale, and Windows has none.
constexpr Range kZeroWidth[] = {{0x300, 0x36F},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                                {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}};
constexpr Range kDoubleWidth[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0xA4CF},  {0xAC00, 0xD7A3},
                                  {0xF900, 0xFAFF},   {0xFE30, 0xFE6F},   {0xFF01, 0xFF60},  {0xFFE0, 0xFFE6},
                                  {0x1F300, 0x1F6FF}, {0x1F900, 0x1FAFF}, {0x20000, 0x3FFFD}};

bool continues_character(char byte) {
  return (byte & 0xC0) == 0x80;
}

/// Takes one character or one style off the front of `text`.
std::string_view take_piece(std::string_view& text) {
  // An escape without a closing "m" is not taken as a style; its bytes then go one character at a
  // time.
  const auto style_end = text.starts_with("\x1b[") ? text.find('m') : std::string_view::npos;
  const auto piece = style_end == std::string_view::npos ? first_character(text) : text.substr(0, style_end + 1);
  text.remove_prefix(piece.size());
  return piece;
}

std::size_t width_of(std::string_view piece) {
  const auto is_in = [&](std::span<const Range> ranges) {
    return std::ranges::any_of(
        ranges, [code = code_point(piece)](Range range) { return range.first <= code && code <= range.last; });
  };
  if (piece.starts_with('\x1b') || is_in(kZeroWidth)) {
    return 0;
  }
  return is_in(kDoubleWidth) ? 2 : 1;
}

}  // namespace

std::string_view first_character(std::string_view text) {
  // Starting at 1 takes even a stray continuation byte as a character, so loops over a text always
  // advance. UTF-8 needs at most 4 bytes.
  std::size_t size = 1;
  while (size < std::min<std::size_t>(text.size(), 4) && continues_character(text[size])) {
    ++size;
  }
  return text.substr(0, size);
}

std::string_view last_character(std::string_view text) {
  std::size_t start = text.size();
  // Walks back to the lead byte: for the bytes C3 A9 it passes A9 and stops at C3, giving both.
  while (start > 0) {
    --start;
    if (!continues_character(text[start])) {
      break;
    }
  }
  return text.substr(start);
}

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  while (!text.empty()) {
    width += width_of(take_piece(text));
  }
  return width;
}

Strings break_into_rows(std::string_view text, std::size_t columns) {
  Strings rows(1);
  for (std::size_t used = 0; !text.empty();) {
    const auto piece = take_piece(text);
    const auto width = width_of(piece);
    // A row takes at least one character, even one wider than `columns`. Pieces of no width stay
    // with the character before them. With 5 columns, three double-width characters break after
    // the second, as 4 + 2 exceeds 5.
    if (used > 0 && width > 0 && used + width > columns) {
      rows.emplace_back();
      used = 0;
    }
    rows.back() += piece;
    used += width;
  }
  return rows;
}

Strings wrap_words(std::string_view text, std::size_t columns) {
  Strings rows;
  for (const auto& word : split_words(text)) {
    if (!rows.empty() && display_width(rows.back()) + 1 + display_width(word) <= columns) {
      rows.back() += " " + word;
    } else {
      // A word longer than `columns` gets a row of its own and is not cut.
      rows.push_back(word);
    }
  }
  return rows;
}

std::string shorten(std::string_view text, std::size_t columns) {
  if (display_width(text) <= columns) {
    return std::string(text);
  }
  // One column goes to the ellipsis: "abcdef" in 4 columns becomes "abc…". The cut may have
  // removed the text's own reset, so one is added.
  return fmt::format("{}…{}", break_into_rows(text, std::max<std::size_t>(columns, 1) - 1).front(), style::kReset);
}

}  // namespace qob::cli
