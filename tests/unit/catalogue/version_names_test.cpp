#include "catalogue/version_names.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"

namespace qob {
namespace {

constexpr std::array kHosts = {Host::Linux, Host::Windows};

TEST(VersionNames, TakeTheLettersAndHarmlessPunctuationOfEveryScript) {
  const Strings names = {"v5.4.1",
                         "5.4.1+build.7",
                         "v5.5-rc1",
                         "release/v5.4",
                         "release/v5..1",
                         "master",
                         "a_b",
                         "新 é",
                         "Ωμέγα",
                         "ß",
                         "v5.4.1 (old)",
                         "v5.4 (LTS)",
                         "stable,2",
                         "fix#12",
                         "user@fix",
                         "feature/issue#12",
                         "~mine",
                         "Tiếng Việt",
                         "Cafe\u0301",
                         "גרסה",
                         "إصدار",
                         "संस्करण",
                         "รุ่น",
                         "ვერსია",
                         "佐々木",
                         "版本（一）",
                         "稳定版，测试",
                         "正式·版",
                         "测试、版本",
                         "《稳定》",
                         "a\u00D7b",
                         "．x",
                         "CONSOLE",
                         "COM10",
                         "a.b",
                         std::string(kLongestVersionName, 'a')};
  for (const auto& name : names) {
    for (const Host host : kHosts) {
      EXPECT_TRUE(check_version_name(name, host)) << name << ": " << check_version_name(name, host).error().message;
    }
  }
}

TEST(VersionNames, RefuseWhatAScriptOrAPathCouldReadOtherwise) {
  const Strings names = {
      "", "v5$(id)", "v5`id`", "it's", "say \"a\"", "a\nb", "a\rb", "a\tb", std::string("a\0b", 3), "a;b", "a|b", "a&b",
      "a%PATH%", "a^b", "a!b", "a*b", "a?b", "a[b]", "a<b>", "a\\b", "C:x", "a=b", "a{b}", "/etc", "a/", "a//b", "..",
      "a/../b", "./a", "．．", "-foo",
      // Quotes of other scripts, and what best fit turns into refused ASCII.
      "a\u2019b", "a\u201Cb", "a\u201Ab", "a\u201Eb", "a\u00ABb", "「稳定」", "『稳定』", "a\uFF02b", "a\uFF07b",
      "a\uFF04b", "a\uFF05b", "a\uFF3Cb", "a\uFF0Fb", "a\u00A5b", "a\u2032b", "a\uFE69b",
      // What the code pages of Windows turn into refused ASCII: marks that stand apart, bars, angle brackets, a Greek
      // question mark and an Arabic percent sign, and symbols that become control characters.
      "a\u030Eb", "a\u0300b", "a\u0302b", "a\u02C6b", "a\u01C0b", "a\u2223b", "a\u2758b", "a\u037Eb", "a\u066Ab",
      "a\u2329b", "a\u3008b", "a\u263Ab",
      // Spaces but the plain one, invisible format characters, private use and unassigned characters.
      "a\u00A0b", "a\u3000b", "a\u2028b", "a\u202Eb", "a\u200Db", "a\uFEFFb", "a\uE000b", "a\U000E0001b", "a\xFF",
      std::string(kLongestVersionName + 1, 'a')};
  for (const auto& name : names) {
    for (const Host host : kHosts) {
      EXPECT_FALSE(is_valid_version_name(name, host)) << debug_text(name);
    }
  }
}

TEST(VersionNames, RefuseOnWindowsOnlyWhatItsFilesCannotBeNamed) {
  for (const std::string name : {"CON", "con", "nul.txt", "AUX.tar.gz", "release/PRN", "COM1", "lpt9", "COM0", "COM¹",
                                 "CON .txt", "v5.", "v5 ", "release./v5"}) {
    EXPECT_TRUE(is_valid_version_name(name, Host::Linux)) << name;
    EXPECT_FALSE(is_valid_version_name(name, Host::Windows)) << name;
  }
}

TEST(VersionNames, SayInTheirErrorWhichCharacterIsRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a$b", R"(Invalid version name: a$b: "$" (U+0024) is not allowed)"},
      {"a\nb$(x)", R"(Invalid version name: a\nb$(x): "\n" (U+000A) is not allowed)"},
      {"版本「一」", R"(Invalid version name: 版本「一」: "「" (U+300C) is not allowed)"},
      {"v\u202E1", R"(Invalid version name: v\u202e1: "\u202e" (U+202E) is not allowed)"},
      {"a\u2223b",
       R"(Invalid version name: a∣b: "∣" (U+2223) is not allowed, which a Windows code page turns into "|")"},
      {"a\u00A5b",
       R"(Invalid version name: a¥b: "¥" (U+00A5) is not allowed, which a Windows code page turns into "\\")"},
      {"a\u263Ab",
       R"(Invalid version name: a☺b: "☺" (U+263A) is not allowed, which a Windows code page turns into "\x01")"},
  };
  for (const auto& [name, message] : cases) {
    EXPECT_EQ(check_version_name(name).error().message, message);
  }
  EXPECT_EQ(check_version_name("CON.x", Host::Windows).error().message,
            R"(Invalid version name: CON.x: "CON.x" is the name of a device on Windows)");
  EXPECT_EQ(check_version_name(std::string(300, 'a')).error().message,
            fmt::format("Invalid version name: {}: 300 bytes are too long for the names of its folders and scripts, "
                        "which take at most 200",
                        std::string(300, 'a')));
}

TEST(VersionNames, DifferOnlyInCaseInEveryScriptButAsLiterals) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"v5.4.1", "V5.4.1", true},  {"Café", "CAFÉ", true},      {"Ωμέγα", "ΩΜΈΓΑ", true}, {"a\\Eb(", "A\\EB(", true},
      {"v5.4.1", "v5.4.1", false}, {"v5.4.1", "v5x4.1", false}, {"v5", "v5 ", false},     {"a.*", "abc", false}};
  for (const auto& [left, right, expected] : cases) {
    EXPECT_EQ(differ_only_in_case(left, right), expected) << left << " " << right;
  }
}

TEST(VersionNames, TellFileNamesThatTheHostCannotHold) {
  const auto times = [](std::string_view text, int count) {
    std::string repeated;
    for (int made = 0; made < count; ++made) {
      repeated += text;
    }
    return repeated;
  };
  EXPECT_TRUE(is_possible_file_name(times("a", 255), Host::Linux));
  EXPECT_FALSE(is_possible_file_name(times("a", 256), Host::Linux));
  EXPECT_FALSE(is_possible_file_name(times("版", 255), Host::Linux));
  // Windows counts units of UTF-16, two for a character beyond U+FFFF.
  EXPECT_TRUE(is_possible_file_name(times("版", 255), Host::Windows));
  EXPECT_FALSE(is_possible_file_name(times("版", 256), Host::Windows));
  EXPECT_TRUE(is_possible_file_name(times("𠀀", 127), Host::Windows));
  EXPECT_FALSE(is_possible_file_name(times("𠀀", 128), Host::Windows));
  for (const std::string name : {"CON", "aux.txt", "v5.", "v5 "}) {
    EXPECT_TRUE(is_possible_file_name(name, Host::Linux)) << name;
    EXPECT_FALSE(is_possible_file_name(name, Host::Windows)) << name;
  }
}

}  // namespace
}  // namespace qob
