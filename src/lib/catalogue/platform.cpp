/*
 * Reduces the names that a system and its processor report to one "system-architecture" word pair,
 * then looks that pair up to find the key of its downloads. The first step accepts loose names and
 * falls back to a default; the second matches exactly and fails on a pair it does not list, such
 * as "macos-x86".
 */
#include "catalogue/platform.hpp"

#include <span>
#include <utility>

#include "base/text.hpp"
#include "host/system_facts.hpp"

namespace qob {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// The first row whose marker the reported name contains gives the word, so "arm64" must stand before "arm".
constexpr Row kSystemWords[] = {{"windows", "windows"}, {"darwin", "macos"}, {"macos", "macos"},
                                {"mac os", "macos"},    {"linux", "linux"},  {"freebsd", "freebsd"}};
// "x86_64" must stand before "x86" too, which it contains: otherwise a 64-bit processor would
// count as x86.
constexpr Row kArchitectureWords[] = {{"x86_64", "x86_64"}, {"amd64", "x86_64"}, {"aarch64", "aarch64"},
                                      {"arm64", "aarch64"}, {"i686", "x86"},     {"x86", "x86"},
                                      {"arm", "arm"}};

// Several platforms may share a key: FreeBSD takes the Linux ones.
constexpr Row kPlatformKeys[] = {
    {"windows-x86", "win32"},        {"windows-x86_64", "win64"},       {"windows-aarch64", "win64"},
    {"macos-x86_64", "macos"},       {"macos-aarch64", "macos-arm64"},  {"linux-x86", "linux-i686"},
    {"linux-x86_64", "linux-amd64"}, {"linux-aarch64", "linux-arm64"},  {"linux-arm", "linux-armel"},
    {"linux-armv7", "linux-armhf"},  {"freebsd-x86_64", "linux-amd64"}, {"freebsd-x86", "linux-i686"}};

std::string_view word_for(std::string_view name, std::span<const Row> words, std::string_view otherwise) {
  // The markers are in lower case, so "Darwin" is found only once lowered.
  const auto lower_name = to_lower(name);
  const auto row = std::ranges::find_if(words, [&](const Row& each) { return contains(lower_name, each.first); });
  return row == words.end() ? otherwise : row->second;
}

}  // namespace

std::string get_host_platform() {
  return get_host_platform(system_name(), machine_architecture());
}

std::string get_host_platform(std::string_view system, std::string_view architecture) {
  return fmt::format("{}-{}", word_for(system, kSystemWords, "windows"),
                     word_for(architecture, kArchitectureWords, "x86_64"));
}

// For example, "Darwin" and "arm64" give "macos-aarch64", whose key is "macos-arm64".
Result<std::string> get_platform_key(std::string_view host_platform) {
  const auto* row = std::ranges::find(kPlatformKeys, host_platform, &Row::first);
  if (row == std::end(kPlatformKeys)) {
    return fail("Unsupported platform: {}", host_platform);
  }
  return std::string(row->second);
}

}  // namespace qob
