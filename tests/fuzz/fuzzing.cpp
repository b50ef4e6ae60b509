/*
 * Links libFuzzer to the target: each input goes to try_input, and a broken promise aborts, which
 * libFuzzer records as a crash.
 */
#include "fuzzing.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/files.hpp"
#include "host/temporary.hpp"

namespace qob::fuzz {

void require(bool holds, std::string_view promise) {
  if (!holds) {
    fmt::print(stderr, "Broken promise: {}\n", promise);
    std::abort();
  }
}

Path scratch_file(std::string_view name, std::string_view content) {
  // Created on the first call and shared by later ones, so a repeated name leads to the same path.
  static const TemporaryDirectory folder = TemporaryDirectory::create().value();
  Path file = folder.path() / name;
  require(write_file(file, content).has_value(), "the scratch folder takes a file");
  return file;
}

}  // namespace qob::fuzz

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qob::fuzz::try_input({reinterpret_cast<const char*>(data), size});
  return 0;
}
