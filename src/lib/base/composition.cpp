/*
 * Wraps utf8proc to compose whole texts and to decompose single characters, and gives the input
 * back unchanged where the library reports an error.
 */
#include "base/composition.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace qob {

std::string composed(std::string_view text) {
  // ASCII is its own composed form, so such text, the empty one included, skips the library.
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(text);
  }
  utf8proc_uint8_t* result = nullptr;
  const auto length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &result, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc allocates the result with malloc, so it is released with free, whichever way the
  // function returns.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
  if (length < 0) {
    return std::string(text);
  }
  return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

std::u32string decomposed(char32_t character) {
  // Unicode decomposes no character into more than four.
  std::array<utf8proc_int32_t, 8> parts{};
  int boundary = 0;
  const auto count =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), parts.data(),
                              static_cast<utf8proc_ssize_t>(parts.size()), UTF8PROC_DECOMPOSE, &boundary);
  // The count can exceed the buffer, in which case it tells the room needed and `parts` is not
  // complete. For U+00E9 it is 2: U+0065 and U+0301.
  if (count <= 0 || static_cast<std::size_t>(count) > parts.size()) {
    return std::u32string(1, character);
  }
  std::u32string result;
  for (auto at = 0; at < count; ++at) {
    result += static_cast<char32_t>(parts[static_cast<std::size_t>(at)]);
  }
  return result;
}

}  // namespace qob
