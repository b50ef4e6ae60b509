#include "catalogue/version_names.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"

namespace qob {
namespace {

TEST(VersionNames, TakeWhatRealVersionsAndBranchesHold) {
  for (const std::string name : {"v5.4.1", "5.4.1+build.7", "v5.5-rc1", "release/v5.4", "release/v5..1", "master",
                                 "a_b", "新 é", "Ωμέγα", "ß"}) {
    EXPECT_TRUE(is_valid_version_name(name)) << name;
  }
}

TEST(VersionNames, RefuseWhatAShellOrAPathCouldReadOtherwise) {
  const Strings names = {
      "",         "v5$(id)", "v5`id`",  "it's",    "say \"a\"", "a\nb", "a\rb",     "a\tb",     std::string("a\0b", 3),
      "a;b",      "a|b",     "a&b",     "a%PATH%", "a^b",       "a!b",  "a*b",      "a\\b",     "C:x",
      "/etc",     "a/",      "a//b",    "..",      "a/../b",    "./a",  "a\u2019b", "a\u201Cb", "a\uFF02b",
      "a\u202Eb", "a\xFF",   "a\u00D7b"};
  for (const auto& name : names) {
    EXPECT_FALSE(is_valid_version_name(name)) << debug_text(name);
  }
}

TEST(VersionNames, AreNamedInTheirErrorAsTheyWouldBeShown) {
  EXPECT_EQ(check_version_name("a\nb$(x)").error().message, "Invalid version name: a\\nb$(x)");
}

}  // namespace
}  // namespace qob
