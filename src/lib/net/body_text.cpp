/*
 * Turns a response body into valid UTF-8, choosing the decoder by byte-order mark and content
 * type.
 */
#include "net/body_text.hpp"

#include "base/encodings.hpp"
#include "base/text.hpp"

namespace qob {
namespace {

/// On the web all these names mean the same charset.
bool names_windows_1252(std::string_view content_type) {
  // `text/html; charset="ISO-8859-1"` splits into `text/html`, `charset` and `iso-8859-1`, so
  // quotes and case do not matter.
  const auto words = split_words(to_lower(content_type), "; =\"");
  return contains(words, "iso-8859-1") || contains(words, "latin1") || contains(words, "windows-1252");
}

}  // namespace

std::string decode_body_text(std::string_view body, std::string_view content_type) {
  const auto text = without_byte_order_mark(body);
  // A shorter text means that a mark was removed, and that outranks the charset in the header.
  const bool is_marked_utf8 = text.size() < body.size();
  return !is_marked_utf8 && names_windows_1252(content_type) ? decode_windows_1252(text) : to_valid_utf8(text);
}

}  // namespace qob
