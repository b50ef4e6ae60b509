#include "net/body_text.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool names_latin1(std::string_view content_type) {
  const auto words = split_words(to_lower(content_type), "; =\"");
  return contains(words, "iso-8859-1") || contains(words, "latin1");
}

std::string latin1_to_utf8(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    if (const auto code = static_cast<unsigned char>(byte); code < 0x80) {
      text += byte;
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

}  // namespace

std::string decode_body_text(std::string_view body, std::string_view content_type) {
  if (body.starts_with(kByteOrderMark)) {
    return to_valid_utf8(body.substr(kByteOrderMark.size()));
  }
  return names_latin1(content_type) ? latin1_to_utf8(body) : to_valid_utf8(body);
}

}  // namespace qob
