/*
 * Converts between bytes and base64 by shifting bits through an accumulator, `pending`, whose
 * lowest `bits` bits are still to be used. Older bits stay above them and are masked or cast away.
 */
#include "base/base64.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string encode_base64(std::string_view bytes) {
  std::string text;
  unsigned pending = 0;
  unsigned bits = 0;
  for (const unsigned char byte : bytes) {
    pending = pending << 8 | byte;
    for (bits += 8; bits >= 6; bits -= 6) {
      text += kAlphabet[pending >> (bits - 6) & 63];
    }
  }
  // The byte 'M' (77) gives 'T' for 77 >> 2 = 19 and leaves two bits, which zeros fill up to 16,
  // 'Q', so the text is "TQ==".
  if (bits > 0) {
    text += kAlphabet[pending << (6 - bits) & 63];
  }
  return text.append((4 - text.size() % 4) % 4, '=');
}

Result<std::string> decode_base64(std::string_view text) {
  const auto symbols = trim_end(text, "=");
  std::string bytes;
  unsigned pending = 0;
  unsigned bits = 0;
  for (std::size_t offset = 0; offset < symbols.size(); ++offset) {
    const auto value = kAlphabet.find(symbols[offset]);
    if (value == std::string_view::npos) {
      return fail("Invalid symbol {}, offset {}.", static_cast<unsigned char>(symbols[offset]), offset);
    }
    pending = pending << 6 | static_cast<unsigned>(value);
    if (bits += 6; bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>(pending >> bits);
    }
  }
  // One symbol over a group of four holds six bits, too few for a byte.
  if (symbols.size() % 4 == 1) {
    return fail("Invalid input length: {}", symbols.size());
  }
  if (text.size() - symbols.size() != (4 - symbols.size() % 4) % 4) {
    return fail("Invalid padding");
  }
  // Bits left over must be zero: "TR==" would otherwise decode to the same byte as "TQ==". Empty
  // input leaves `pending` at 0, so `back` is not reached.
  if ((pending & ((1U << bits) - 1)) != 0) {
    return fail("Invalid last symbol {}, offset {}.", static_cast<unsigned char>(symbols.back()), symbols.size() - 1);
  }
  return bytes;
}

}  // namespace qob
