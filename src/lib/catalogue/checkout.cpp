/*
 * Reads a checkout's version from its CMake file and tells whether its tools file loads. The
 * version file is searched line by line for two `set` commands, not evaluated as CMake would do
 * it.
 */
#include "catalogue/checkout.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/text.hpp"
#include "catalogue/tools_loading.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

/// The first number on the last line that starts with `marker` and has one.
std::optional<std::uint32_t> number_set_by(std::string_view marker, const Strings& lines) {
  // Later lines overwrite earlier ones, as a later `set` does in CMake.
  std::optional<std::uint32_t> number;
  for (const auto& line : lines) {
    // The markers hold no digits, so in "set(ORVIK_VERSION_MAJOR 5)" the first digit belongs to
    // the value. A line without digits leaves the number found before.
    const auto first = std::ranges::find_if(line, is_digit);
    if (trim(line).starts_with(marker) && first != line.end()) {
      // A number too large for 32 bits makes the result absent, even if an earlier line had a good
      // one.
      number = parse_number<std::uint32_t>({first, std::find_if_not(first, line.end(), is_digit)});
    }
  }
  return number;
}

}  // namespace

Result<OrvikVersion> read_orvik_version(const Path& checkout) {
  const auto file = checkout / "tools" / "cmake" / "version.cmake";
  if (!exists(file)) {
    return fail("CMake version file not found at: {}", file);
  }
  QOB_TRY(const auto text, read_text_file(file).map_error(context("Failed to read CMake version file")));
  const auto lines = split_lines(text);
  const auto major = number_set_by("set(ORVIK_VERSION_MAJOR", lines);
  const auto minor = number_set_by("set(ORVIK_VERSION_MINOR", lines);
  if (!major || !minor) {
    return fail("Could not find both major and minor version numbers");
  }
  // Going through numbers drops leading zeros: "05" becomes "5".
  return OrvikVersion{.major = std::to_string(*major), .minor = std::to_string(*minor)};
}

bool is_valid_orvik_directory(const Path& directory) {
  // Loads the file in full and keeps just whether that worked; the reason for a failure is lost.
  return read_tools_file(directory / "tools" / "tools.json").has_value();
}

}  // namespace qob
