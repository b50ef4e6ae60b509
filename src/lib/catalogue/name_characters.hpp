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
/// What shows nothing of its own, such as the joiners, the variation selectors and tags, stands only in a sequence
/// that Unicode lists or whose look it changes (`stands_in_its_sequence`); fillers and blanks, which show nothing at
/// all, stand nowhere, and a mark not at the start, where it would have nothing to stand on.
Result<void> check_name_characters(std::string_view part);

}  // namespace qob
