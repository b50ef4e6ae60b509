/*
 * Checks that the system and architecture names of a host lead, through get_host_platform and then
 * get_platform_key, to the expected catalogue key or to an error naming the platform.
 */
#include "catalogue/platform.hpp"

#include <array>

#include "support/results.hpp"

namespace qob {
namespace {

TEST(Platform, TheReportedNamesLeadToACatalogueKey) {
  const std::vector<std::array<std::string, 3>> cases{{"Windows", "AMD64", "win64"},
                                                      {"Windows", "arm64", "win64"},
                                                      {"Darwin", "arm64", "macos-arm64"},
                                                      {"Linux", "x86_64", "linux-amd64"},
                                                      {"Linux", "armv7l", "linux-armel"},
                                                      {"FreeBSD", "i686", "linux-i686"},
                                                      {"", "ia32", "win64"},
                                                      {"Windows", "arm", "Unsupported platform: windows-arm"}};
  for (const auto& [system, architecture, expected] : cases) {
    const auto key = get_platform_key(get_host_platform(system, architecture));
    // The third text of a case is either a key or an error, so one comparison serves both.
    // error_of is evaluated even where there is a key, since value_or takes it as a plain
    // argument.
    EXPECT_EQ(key.value_or(test::error_of(key)), expected) << system << " " << architecture;
  }
}

}  // namespace
}  // namespace qob
