/*
 * Builds random UUIDs from the system's random device, with or without hyphens.
 */
#include "base/uuid.hpp"

#include <fmt/format.h>

#include <random>

#include "base/text.hpp"

namespace qob {

std::string random_uuid() {
  std::random_device random;
  // `count` must be from 1 to 32, as a shift by 32 is undefined.
  const auto bits = [&](unsigned count) { return random() >> (32 - count); };
  // The literal 4 is the version, and 0x8000 sets the variant, so the fourth group starts with 8,
  // 9, a or b. The other 122 bits are random.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", bits(32), bits(16), bits(12), 0x8000 | bits(14),
                     bits(16), bits(32));
}

std::string random_uuid_digits() {
  return replace_all(random_uuid(), "-", "");
}

}  // namespace qob
