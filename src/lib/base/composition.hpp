#pragma once

#include <string>
#include <string_view>

namespace qob {

/// The text in Unicode's composed form (NFC), in which a letter and its marks are one character wherever Unicode has
/// one for them, as most keyboards type it. Bytes that are not UTF-8 come back as they are, for the caller to refuse.
std::string composed(std::string_view text);

/// The characters that the character stands for in the decomposed form (NFD): a letter and then its marks, in the order
/// of their combining classes.
std::u32string decomposed(char32_t character);

}  // namespace qob
