/*
 * Copies text while swapping known placeholders for their values, moving past each one so that
 * inserted text is not scanned.
 */
#include "base/placeholders.hpp"

#include "base/text.hpp"

namespace qob {

std::string fill_placeholders(std::string_view text, std::string_view open, std::string_view close,
                              const NamedValues& values) {
  std::string filled;
  while (const auto opened = split_once(text, open)) {
    const auto closed = split_once(opened->second, close);
    // An opening without a close ends the loop, and the rest is appended unchanged: with a = 1,
    // `{a}{b` becomes `1{b`.
    if (!closed) {
      break;
    }
    filled += opened->first;
    if (const auto value = std::ranges::find(values, closed->first, &NamedValue::name); value != values.end()) {
      filled += value->text;
    } else {
      filled.append(open).append(closed->first).append(close);
    }
    text = closed->second;
  }
  return filled.append(text);
}

}  // namespace qob
