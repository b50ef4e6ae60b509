#pragma once

#include <string>
#include <string_view>

namespace qob {

/// The text with each letter in the one form that all its cases share, by Unicode's simple case folding, which keeps
/// one character one: two texts are one to a host that ignores the case of letters, as Windows does in any script,
/// where their foldings are the same. Bytes that are no UTF-8 stay as they are.
std::string fold_case(std::string_view text);

/// Whether the two differ, but not to such a host.
bool differ_only_in_case(std::string_view left, std::string_view right);

}  // namespace qob
