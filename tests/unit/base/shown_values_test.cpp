#include <gtest/gtest.h>

#include "base/log.hpp"
#include "base/text.hpp"
#include "base/translate.hpp"
#include "host/path.hpp"
#include "support/captured_log.hpp"

namespace qob {
namespace {

const std::string kHuge = std::string(kLongestShownValue - 1, 'a') + "中" + std::string(20'000'000, 'b');
const std::string kHugeShown = std::string(kLongestShownValue - 1, 'a') + "… (20008194 bytes)";

TEST(ShownValues, AreCutBeforeACharacterPastTheBoundWithTheirLength) {
  const std::string at_bound(kLongestShownValue, 'x');
  EXPECT_EQ(shortened(at_bound), at_bound);
  EXPECT_EQ(shortened(at_bound + "y"), at_bound + "… (8193 bytes)");
  EXPECT_EQ(shortened(kHuge), kHugeShown);
}

TEST(ShownValues, AreCutOneByOneInARecordAndInATranslatedText) {
  const test::CapturedLog captured;
  log::info("{} then {} of {:03}", Path(kHuge), "the rest", 7);
  log::warn(kHuge);
  EXPECT_NE(captured.text().find(" - INFO - " + kHugeShown + " then the rest of 007\n"), std::string::npos);
  EXPECT_NE(captured.text().find(" - WARN - " + kHugeShown + "\n"), std::string::npos);
  EXPECT_EQ(translate("select.success", {{"version", kHuge}}), "Selected version: " + kHugeShown);
}

}  // namespace
}  // namespace qob
