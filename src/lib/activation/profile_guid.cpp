/*
 * Hashes a text to 64 bits and spreads them over the 128 bits of a GUID, so the same bytes give
 * the same GUID in each run. A byte 0xFF is appended to the text before hashing, and the result
 * depends on it as much as on the text.
 */
#include "activation/profile_guid.hpp"

#include <fmt/format.h>

#include <bit>
#include <cstdint>

#include "base/encodings.hpp"

namespace qob {
namespace {

/// SipHash-1-3 under the key 0.
class SipHash {
 public:
  static std::uint64_t of(std::string_view bytes) {
    SipHash hash;
    const std::uint64_t length = bytes.size();
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
      hash.absorb(little_endian(bytes.substr(0, 8)));
    }
    // The last word is absorbed even when no bytes are left over. It holds the remaining 0 to 7
    // bytes, with the low eight bits of the length on top: 11 bytes give one full word, then three
    // bytes and 11 << 56.
    hash.absorb(length << 56 | little_endian(bytes));
    return hash.finish();
  }

 private:
  void absorb(std::uint64_t word) {
    v3_ ^= word;
    round();
    v0_ ^= word;
  }

  std::uint64_t finish() {
    v2_ ^= 0xFF;
    round();
    round();
    round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

  void round() {
    mix(v0_, v1_, 13);
    mix(v2_, v3_, 16);
    v0_ = std::rotl(v0_, 32);
    mix(v2_, v1_, 17);
    mix(v0_, v3_, 21);
    v2_ = std::rotl(v2_, 32);
  }

  static void mix(std::uint64_t& sum, std::uint64_t& rotated, int bits) {
    sum += rotated;
    rotated = std::rotl(rotated, bits) ^ sum;
  }

  std::uint64_t v0_ = 0x736F6D6570736575;
  std::uint64_t v1_ = 0x646F72616E646F6D;
  std::uint64_t v2_ = 0x6C7967656E657261;
  std::uint64_t v3_ = 0x7465646279746573;
};

}  // namespace

std::string generate_profile_guid(std::string_view text) {
  const std::uint64_t hash = SipHash::of(std::string(text) + '\xFF');
  const auto bits = [hash](int lowest, int count) { return hash >> lowest & ((std::uint64_t{1} << count) - 1); };
  // The groups overlap, since 64 bits must fill more digits: bits 0 to 31 form the first group and
  // return in the last. Setting 0x8000 makes the fourth group begin with 8 to f.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", bits(0, 32), bits(32, 16), bits(48, 12),
                     bits(16, 16) | 0x8000, bits(0, 48));
}

}  // namespace qob
