#include "base/base64.hpp"
#include "base/composition.hpp"
#include "base/pattern.hpp"
#include "base/quoting.hpp"
#include "base/text.hpp"
#include "base/timestamp.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

using Case = std::pair<std::string, std::string>;
using namespace std::string_literals;

TEST(Base64, ReadsWhatItWritesAndNothingElse) {
  for (const auto& [bytes, text] : {Case{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xFF\xFE\xFD!", "//79IQ=="}}) {
    EXPECT_EQ(encode_base64(bytes), text);
    EXPECT_EQ(decode_base64(text).value(), bytes);
  }
  for (const auto& [text, error] : {Case{"Zg", "Invalid padding"},
                                    {"Z g=", "Invalid symbol 32, offset 1."},
                                    {"Zm9vY", "Invalid input length: 5"},
                                    {"Zh==", "Invalid last symbol 104, offset 1."}}) {
    EXPECT_EQ(test::error_of(decode_base64(text)), error);
  }
}

TEST(Utf8, EachInvalidSequenceBecomesOneReplacement) {
  for (const auto& [bytes, text] : {Case{"a中\U0001F600", "a中\U0001F600"},
                                    {"\xE4\xB8!", "\uFFFD!"},
                                    {"\xC0\xAF", "\uFFFD\uFFFD"},
                                    {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                                    {"x\xF0\x9F", "x\uFFFD"}}) {
    EXPECT_EQ(to_valid_utf8(bytes), text);
    EXPECT_EQ(is_valid_utf8(bytes), bytes == text);
  }
}

TEST(Composition, JoinsMarksToTheirLettersWhereUnicodeHasOneCharacterForBoth) {
  for (const auto& [text, joined] : {Case{"Cafe\u0301", "Caf\u00E9"},
                                     {"Tie\u0302\u0301ng", "Ti\u1EBFng"},
                                     {"a\u030E", "a\u030E"},
                                     {"\u1100\u1161", "\uAC00"},
                                     {"Caf\u00E9 v5.4.1", "Caf\u00E9 v5.4.1"},
                                     {"\u212B", "\u00C5"},
                                     {"a\xFF"
                                      "e\u0301",
                                      "a\xFF"
                                      "e\u0301"},
                                     {"a\0e\u0301"s, "a\0\u00E9"s}}) {
    EXPECT_EQ(composed(text), joined) << debug_text(text);
  }
}

TEST(Printable, WhatATerminalActsOnBecomesAnEscapeAndShowsAlikeAgain) {
  for (const auto& [text, shown] : {Case{"a\x1b]0;x\x07\x1b[2Jb", R"(a\x1b]0;x\x07\x1b[2Jb)"},
                                    {"1\n2\r\t\x7f\0z"s, R"(1\n2\r\t\x7f\x00z)"},
                                    {"\u0085\u009b\u00a0", "\\u0085\\u009b\u00a0"},
                                    {"\u2028\u202e\u2066\u2069", R"(\u2028\u202e\u2066\u2069)"},
                                    {"\x9b\xe4\xb8!\xff", R"(\x9b\xe4\xb8!\xff)"},
                                    {R"(C:\Vantrel\tools 版本 é)", R"(C:\Vantrel\tools 版本 é)"}}) {
    EXPECT_EQ(printable(text), shown);
    EXPECT_EQ(printable(shown), shown);
  }
}

TEST(Quoting, NoCharacterEndsAPowerShellString) {
  EXPECT_EQ(quote_powershell("a'b\u2018\u2019\u201A\u201B$(c)"),
            "'a''b\u2018\u2018\u2019\u2019\u201A\u201A\u201B\u201B$(c)'");
  EXPECT_EQ(escape_powershell("`$(a)\"\u201D"), "```$(a)`\"`\u201D");
}

TEST(Quoting, NoCharacterStartsACommandInABatchFile) {
  EXPECT_EQ(quote_batch("N=%a% & \"b & c\"\r\nd"), R"("N=%%a%% & "b ^& c^"d")");
  EXPECT_EQ(escape_batch("(a|b)>\"^"), R"(^(a^|b^)^>^"^^)");
  EXPECT_EQ(escape_batch_path(R"("C:\a & 1%")"), R"(C:\a & 1%%)");
}

TEST(Timestamp, StatesTheFractionInGroupsOfThree) {
  using namespace std::chrono_literals;
  EXPECT_EQ(exact_timestamp(Moment(60s)), "1970-01-01T00:01:00+00:00");
  EXPECT_EQ(exact_timestamp(Moment(5ms)), "1970-01-01T00:00:00.005+00:00");
  EXPECT_EQ(exact_timestamp(Moment(100ns)), "1970-01-01T00:00:00.000000100+00:00");
  EXPECT_EQ(millisecond_timestamp(Moment(999'999us)), "1970-01-01T00:00:00.999Z");
}

TEST(Pattern, GivesGroupsAndGivesUpOnARunawayExpression) {
  EXPECT_EQ(Pattern::compile(R"((v)?(\d+)(-rc)?)")->search("\xFF gcc 13"),
            (Pattern::Groups{"13", std::nullopt, "13", std::nullopt}));
  EXPECT_FALSE(Pattern::compile("^(a+)+$")->search(std::string(60, 'a') + "b"));
  EXPECT_FALSE(Pattern::compile("("));
}

}  // namespace
}  // namespace qob
