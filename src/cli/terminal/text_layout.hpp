#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text.hpp"

// UTF-8 text as a terminal lays it out: a Chinese character takes two columns, an accent or a style none.
namespace qob::cli {

/// The bytes of the first or the last character; empty for the empty text.
std::string_view first_character(std::string_view text);
std::string_view last_character(std::string_view text);

std::size_t display_width(std::string_view text);

/// Breaks wherever a row is full. Gives at least one row.
Strings break_into_rows(std::string_view text, std::size_t columns);
/// Breaks between words only. Gives no row for the empty text.
Strings wrap_words(std::string_view text, std::size_t columns);
/// Ends in an ellipsis when it had to be cut.
std::string shorten(std::string_view text, std::size_t columns);

}  // namespace qob::cli
