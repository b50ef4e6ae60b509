#include <iterator>

#include "fuzzing.hpp"
#include "unpacking_site.hpp"

namespace qob::fuzz {

/// The first byte chooses the format, and the rest is the archive.
void try_input(std::string_view input) {
  constexpr std::string_view kNames[] = {"a.tar", "a.zip", "a.tar.gz", "a.tar.xz", "a.tar.bz2", "a.tar.zst"};
  if (!input.empty()) {
    const auto name = kNames[static_cast<unsigned char>(input.front()) % std::size(kNames)];
    UnpackingSite().unpack(scratch_file(name, input.substr(1)));
  }
}

}  // namespace qob::fuzz
