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

std::string cut(const std::string& value) {
  return value.substr(0, kLongestShownValue) + fmt::format("… ({} bytes)", value.size());
}

TEST(ShownValues, AreCutInsideAMessageWhoseOtherWordsStay) {
  const std::string path = "/tmp/" + std::string(10'000, 'a');
  const std::string name(1'000'001, 'n');
  const std::string once_cut = shortened(name);
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {path + ": File name too long (os error 36)", cut(path) + ": File name too long (os error 36)"},
      {"Invalid name '" + name + "'.", "Invalid name '" + cut(name) + "'."},
      {path + "\n\t" + name + " and more", cut(path) + "\n\t" + cut(name) + " and more"},
      // Cut again, a value would state the length of what is left of it.
      {"Failed: " + once_cut + ": taken", "Failed: " + once_cut + ": taken"},
  };
  for (const auto& [message, shown] : cases) {
    // Megabytes that differ are not worth printing.
    EXPECT_TRUE(shortened(message) == shown)
        << shortened(message).substr(0, 40) << "…" << shown.substr(shown.size() - 60);
  }
}

TEST(ShownValues, LeaveOutTheMiddleOfALongTextOfShortWordsAndKeepItsEnd) {
  std::string output;
  while (output.size() <= kLongestShownMessage) {
    output += "line of a program\n";
  }
  output += "error: the cause";
  const std::string shown = shortened(output);
  EXPECT_EQ(shown.substr(0, kLongestShownValue), output.substr(0, kLongestShownValue));
  EXPECT_TRUE(shown.ends_with("\nerror: the cause")) << shown.substr(shown.size() - 100);
  EXPECT_NE(shown.find(fmt::format("… ({} bytes) …", output.size())), std::string::npos);
  EXPECT_LT(shown.size(), 3 * kLongestShownValue);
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
