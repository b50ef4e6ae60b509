#include "net/body_text.hpp"

#include <gtest/gtest.h>

namespace qob {
namespace {

TEST(BodyText, IsAlwaysValidUtf8WithoutAByteOrderMark) {
  EXPECT_EQ(decode_body_text("caf\xE9", "text/plain; charset=\"ISO-8859-1\""), "café");
  EXPECT_EQ(decode_body_text("caf\xE9", "application/json"), "caf\uFFFD");
  EXPECT_EQ(decode_body_text("\uFEFFcafé", "text/plain; charset=latin1"), "café");
}

}  // namespace
}  // namespace qob
