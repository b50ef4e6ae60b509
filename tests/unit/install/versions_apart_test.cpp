#include "install/versions_apart.hpp"

#include <gtest/gtest.h>

#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using test::error_of;

TEST(VersionsApart, OfOneRunDifferOnWindowsInMoreThanTheCaseOfTheirNames) {
  const test::Scratch scratch;
  Settings settings{.path = scratch / "base",
                    .qev_orvik_json_path = scratch.path().text(),
                    .tool_download_folder_name = "dist",
                    .tool_install_folder_name = "tools",
                    .orvik_versions = Strings{"v5.4.1", "v5.5", "V5.4.1"}};
  EXPECT_EQ(
      error_of(check_versions_lie_apart(settings, Host::Windows)),
      "Invalid version name: V5.4.1: Windows would not tell it from v5.4.1 of the same run, which differs only in "
      "case");
  EXPECT_OK(check_versions_lie_apart(settings, Host::Linux));
}

}  // namespace
}  // namespace qob
