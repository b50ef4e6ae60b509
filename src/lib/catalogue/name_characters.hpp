#pragma once

#include <string_view>

#include "base/result.hpp"

// Which characters a part of a version's name may hold, and why each other one may not.
namespace qob {

/// Whether the ASCII character may stand in a part of a name. "/" only separates the parts.
bool is_allowed_ascii_in_names(char c);

/// Fails when the part holds a character that a name refuses, and says which is the first, and why, in the words of
/// the current locale.
///
/// A part holds the letters, marks and digits of any script, spaces, ".-_+(),#@~", and other punctuation and symbols
/// beyond ASCII except quotes and what Windows could turn into refused ASCII when it passes through an ANSI code page.
/// The joiners U+200C and U+200D, which are invisible, stand only where text needs them: between two letters or marks
/// beyond ASCII, as in Persian or the scripts of India, and U+200D inside an emoji sequence.
Result<void> check_name_characters(std::string_view part);

}  // namespace qob
