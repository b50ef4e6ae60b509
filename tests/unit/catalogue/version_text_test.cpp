/*
 * Checks the sorting of versions from newest to oldest and the reading of their major and minor
 * numbers.
 */
#include "catalogue/version_text.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"

namespace qob {
namespace {

TEST(VersionText, NumericVersionsComeFirstAndEqualOnesKeepTheirOrder) {
  Strings versions{"master", "v5.1",  "5.1-rc1", "4.4", "V5.1",  "5.1.0",         "5.2-beta",
                   "latest", "5.1.2", "10.0",    "9.9", "vv5.1", "1.99999999999", "1.1"};
  // "v5.1", "5.1.0" and "vv5.1" count as equal and stay in the order they came in. "V5.1" does not
  // count as numeric, so it lands behind even "1.1".
  sort_versions_newest_first(versions);
  EXPECT_EQ(versions, (Strings{"10.0", "9.9", "5.1.2", "v5.1", "5.1.0", "vv5.1", "4.4", "1.1", "1.99999999999",
                               "5.2-beta", "5.1-rc1", "V5.1", "master", "latest"}));
}

TEST(VersionText, MajorAndMinorMustBothBePlainNumbers) {
  // "5.03" matches 5.3 because numbers are compared, not text.
  EXPECT_TRUE(same_major_minor("5.3.1-rc", "5.03"));
  EXPECT_FALSE(same_major_minor("5.3", "5.4"));
  for (const auto* version : {"v5.3", "5.3-rc", "5", "5."}) {
    // A version without two plain numbers does not even match itself.
    EXPECT_FALSE(same_major_minor(version, version)) << version;
  }
  EXPECT_EQ(split_version("v1.2.3.4"), "v1.2");
  EXPECT_EQ(split_version("master"), "master");
}

}  // namespace
}  // namespace qob
