/*
 * Tests which version names are accepted and how the errors for the others are worded.
 * check_version_name judges a name by itself: its length, its characters, its parts between
 * slashes and, for Windows, device names and endings, also in the form that a code page gives it.
 * check_new_version_name adds a comparison with the names of the same run and the installed ones.
 * Many tests compare messages word for word, so a change of wording or of the order of the checks
 * shows here. The locale outlives a test, so the one that changes it has to put it back.
 */
#include "catalogue/version_names.hpp"

#include <gtest/gtest.h>

#include "base/scope_exit.hpp"
#include "base/text.hpp"
#include "base/translate.hpp"
#include "catalogue/best_fit.hpp"

namespace qob {
namespace {

constexpr std::array kHosts = {Host::Linux, Host::Windows};

TEST(VersionNames, TakeTheLettersAndHarmlessPunctuationOfEveryScript) {
  // Some entries are close neighbours of refused ones in the next test. Dots inside a part, as in
  // "release/v5..1", are fine, where a part that is just ".." is not; a fullwidth dot may begin a
  // name, but two of them may not make up one; and kLongestVersionName bytes still fit, one more
  // does not.
  const Strings names = {"v5.4.1", "5.4.1+build.7", "v5.5-rc1", "release/v5.4", "release/v5..1", "master", "a_b",
                         "新 é", "Ωμέγα", "ß", "v5.4.1 (old)", "v5.4 (LTS)", "stable,2", "fix#12", "user@fix",
                         "feature/issue#12", "~mine", "Tiếng Việt", "Cafe\u0301", "גרסה", "إصدار", "संस्करण", "รุ่น",
                         "ვერსია", "佐々木", "版本（一）", "稳定版，测试", "正式·版", "测试、版本", "《稳定》",
                         "a\u00D7b", "．x", "CONSOLE",
                         // Joiners where the text needs them: Persian, Hindi, Sinhala and emoji sequences.
                         "نسخه\u200Cها", "क्\u200Cष", "ශ්\u200Dරී", "👩\u200D💻dev", "👩🏽\u200D💻",
                         "❤️\u200D🔥", "COM10", "a.b", std::string(kLongestVersionName, 'a')};
  for (const auto& name : names) {
    for (const Host host : kHosts) {
      // The streamed text is evaluated only when the expectation fails, so error() is not read
      // from a result that holds a value.
      EXPECT_TRUE(check_version_name(name, host)) << name << ": " << check_version_name(name, host).error().message;
    }
  }
}

TEST(VersionNames, RefuseWhatAScriptOrAPathCouldReadOtherwise) {
  // The text with a zero byte needs its length given: built from the literal alone, the string
  // would end at the zero and test just "a". "a\xFF" is there because it is not valid UTF-8.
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
      // Joiners where they join nothing: at an end, doubled, beside ASCII or a space, or from an emoji to a letter.
      "\u200Cنسخه", "نسخه\u200C", "ن\u200C\u200Cه", "ن \u200Cه", "ن\u200Ca", "👩\u200Ddev", "\u200D👩", "👩\u200C💻",
      std::string(kLongestVersionName + 1, 'a')};
  for (const auto& name : names) {
    for (const Host host : kHosts) {
      // Names here hold control characters, invisible ones and broken UTF-8, hence debug_text for
      // the output. Just the refusal counts; the reasons are checked in the tests below.
      EXPECT_FALSE(is_valid_version_name(name, host)) << debug_text(name);
    }
  }
}

// The flag of Scotland: a black flag, the tags of "gbsct", and the tag that ends them.
const std::string kScotland = "🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F";

TEST(VersionNames, TakeWhatShowsNothingOfItsOwnOnlyInTheSequenceThatItChanges) {
  // These five are the beginnings of the real messages, cut before the words that say where the
  // character may stand. The full sentences are in the test of the error texts further down.
  const std::string joiner = "it is invisible and changes nothing but how the letters or emoji beside it join";
  const std::string selector = "it is invisible and only picks a form of the character before it";
  const std::string tag = "it is invisible and belongs only to the tags of an emoji flag";
  const std::string filler = "it is a filler, which shows nothing";
  const std::string grapheme_joiner = "it is invisible and only keeps marks apart";
  // Each name, and what is refused in it and why, where anything is.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      // Joiners after a virama, as in Malayalam's older spelling of its chillu letters, and where letters join.
      {"അവന്\u200D", "", ""},
      {"ب\u200D", "", ""},
      {"ب\u064E\u200D", "", ""},
      {"\u0644\u200C\u0627", "", ""},
      {"ا\u200D", "U+200D", joiner},
      {"ب\u200Dب", "U+200D", joiner},
      {"\u200Dب", "U+200D", joiner},
      {"v1/\u200Dب", "U+200D", joiner},
      {"é\u200Cé", "U+200C", joiner},
      {"ب\u200Cا\u200C", "U+200C", joiner},
      // Emoji, with their selectors, joined, and flags with tags.
      {kScotland, "", ""},
      {"🏴\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F", "", ""},
      {"❤\uFE0F1", "", ""},
      {"1\uFE0F\u20E3", "", ""},
      {"👨\u200D👩\u200D👧", "", ""},
      {"👨\u200D👩\u200D👧\u200D👦", "", ""},
      {"🏳\uFE0F\u200D🌈", "", ""},
      {"🧑🏻\u200D❤\uFE0F\u200D💋\u200D🧑🏼", "", ""},
      // Joined only as Unicode lists them: each of these shows as the emoji side by side.
      {"😀\u200D😀", "U+200D", joiner},
      {"👨\u200D👩", "U+200D", joiner},
      {"👨\u200D👩\u200D👧\u200D😀", "U+200D", joiner},
      {"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F\u200D🔥", "U+200D", joiner},
      {"🏳\u200D🌈", "U+200D", joiner},
      // Tags only in the flags that Unicode lists; others show as a black flag.
      {"🏴\U000E0067\U000E0062", "U+E0067", tag},
      {"🏴\U000E007F", "U+E007F", tag},
      {"🏴\U000E007A\U000E007A\U000E007F", "U+E007A", tag},
      {"🏴\U000E0075\U000E0073\U000E0063\U000E0061\U000E007F", "U+E0075", tag},
      {"a\U000E0067\U000E007F", "U+E0067", tag},
      {"\U000E0067\U000E007F", "U+E0067", tag},
      // Variation selectors after what they pick a form of.
      {"\uFE0F", "U+FE0F", selector},
      {"\uFE0Fa", "U+FE0F", selector},
      {"a\uFE0F", "U+FE0F", selector},
      {"❤\uFE0F\uFE0F", "U+FE0F", selector},
      {"a\uFE0E", "U+FE0E", selector},
      {"葛\U000E0100", "", ""},
      {"葛\U000E01EF", "", ""},
      {"不\uFE00", "", ""},
      {"∩\uFE00", "", ""},
      {"0\uFE00", "", ""},
      {"\U000E0100", "U+E0100", selector},
      {"a\U000E0100", "U+E0100", selector},
      {"a\U000E0101", "U+E0101", selector},
      {"ᠠ\u180B", "", ""},
      {"a\u180B", "U+180B", selector},
      {"ᠠ\u180F", "U+180F", selector},
      // The selectors of a standardized variant only after a base with which Unicode lists them.
      {"a\uFE00"
       "1",
       "U+FE00", selector},
      {"a\uFE0D"
       "1",
       "U+FE0D", selector},
      {"rel\uFE00", "U+FE00", selector},
      {"不\uFE01", "U+FE01", selector},
      {"∩\uFE01", "U+FE01", selector},
      // U+034F keeps marks apart, as Hebrew needs between two of its vowels, which composing would swap otherwise.
      {"\u05D1\u05B8\u034F\u05B7", "", ""},
      {"a\u034Fb", "U+034F", grapheme_joiner},
      {"a\u034F\u0301", "U+034F", grapheme_joiner},
      {"a\u0301\u034F\u0301", "U+034F", grapheme_joiner},
      {"\u05D1\u05B7\u034F\u05B8", "U+034F", grapheme_joiner},
      // The mark before may be one with its letter in a composed name.
      {"\u00F6\u034F\u0323", "", ""},
      {"\u1ECD\u034F\u0308", "U+034F", grapheme_joiner},
      // Bengali's ya-phala after ra, and a joiner before a virama nowhere else.
      {"র\u200D্যাব", "", ""},
      {"র\u200D্যাংকিং", "", ""},
      {"ক\u200D্য", "U+200D", joiner},
      {"র\u200Dয", "U+200D", joiner},
      // What shows nothing at all, and a mark with nothing to stand on.
      {"\u3164", "U+3164", filler},
      {"a\u115F", "U+115F", filler},
      {"\uFFA0a", "U+FFA0", filler},
      {"a\u2800b", "U+2800", "it is a blank pattern, which shows nothing"},
      {"\u0301a", "U+0301", "it is a mark with nothing before it to stand on"},
      {"x/\u0301a", "U+0301", "it is a mark with nothing before it to stand on"},
      {"a\u17B4", "U+17B4", "it is invisible, so the name would look like one without it"},
  };
  // An empty reason marks a name that must be accepted, and number is then unused. Otherwise
  // number tells which character is blamed, which matters where several could be: of the two tags
  // U+E0067 and U+E0062 after a black flag, without the tag that ends them, the first is named.
  for (const auto& [name, number, reason] : cases) {
    for (const Host host : kHosts) {
      const auto checked = check_new_version_name(name, {}, host);
      if (reason.empty()) {
        EXPECT_TRUE(checked) << debug_text(name) << ": " << checked.error().message;
        continue;
      }
      // ASSERT leaves the test if the name was accepted, because error() below must not be read
      // from a result that holds a value. The cases after it are then not run.
      ASSERT_FALSE(checked) << debug_text(name);
      EXPECT_NE(checked.error().message.find(fmt::format("({}) is not allowed: {}", number, reason)), std::string::npos)
          << checked.error().message;
    }
  }
}

TEST(VersionNames, RefuseOnWindowsOnlyWhatItsFilesCannotBeNamed) {
  // Also where a program that takes the name in an ANSI code page reads it so after best fit.
  for (const std::string name :
       {"CON",  "con",      "nul.txt",  "AUX.tar.gz", "release/PRN", "COM1",   "lpt9",          "COM0",
        "COM¹", "CON .txt", "v5.",      "v5 ",        "release./v5", "ＣＯＮ", "ｃｏｍ１．txt", "release/ＮＵＬ",
        "v1．", "v1．/x",   "－－help", "Ｃon"}) {
    // Passing on Linux shows that the refusal comes from the rules for Windows, not from a
    // character that is refused everywhere. Those rules look at the parts between slashes, as
    // "release./v5" shows, and at what stands before the first dot, as "AUX.tar.gz" shows. "v1．"
    // ends in a fullwidth dot that best fit turns into a plain one.
    EXPECT_TRUE(is_valid_version_name(name, Host::Linux)) << name;
    EXPECT_FALSE(is_valid_version_name(name, Host::Windows)) << name;
  }
}

TEST(VersionNames, SayInTheirErrorWhichCharacterIsRefusedAndWhy) {
  const std::string syntax = "a shell, a script or Windows would read it as syntax";
  const std::string code_page = "a Windows code page turns it into ";
  // A message gives the name, the refused character with its number, and the reason. With several
  // refused characters the first is told: in "a\nb$(x)" that is the line break, not the "$". The
  // line break and U+202E appear as escapes, since they would otherwise break or turn the message
  // itself.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a$b", R"(a$b: "$" (U+0024) is not allowed: )" + syntax},
      {"a\nb$(x)", R"(a\nb$(x): "\n" (U+000A) is not allowed: it is a control character, which a terminal acts on )"
                   "rather than shows"},
      {"版本「一」", R"(版本「一」: "「" (U+300C) is not allowed: a script or whoever reads one could take it for a )"
                     "quote or for syntax"},
      {"v\u202E1", R"(v\u202e1: "\u202e" (U+202E) is not allowed: it is invisible and turns the direction of the )"
                   "text that follows it, so that the name would read otherwise than it is"},
      {"a\u200Db",
       "a\u200Db: \"\u200D\" (U+200D) is not allowed: it is invisible and changes nothing but how the "
       "letters or emoji beside it join, so it may stand only where it does: after a virama, between a Bengali ra "
       "and its virama, beside a letter of a script that joins, or between the emoji of a sequence that Unicode "
       "lists, and never first"},
      {"a\uFE00"
       "1",
       "a\uFE001: \"\uFE00\" (U+FE00) is not allowed: it is invisible and only picks a form of the character before "
       "it, so it may stand only after a character with which Unicode lists it"},
      {"🏴\U000E007A\U000E007A\U000E007F",
       "🏴\U000E007A\U000E007A\U000E007F: \"\U000E007A\" (U+E007A) is not allowed: it is invisible and belongs "
       "only to the tags of an emoji flag, so it may stand only in the flags of England, Scotland and Wales"},
      {"a\u034F\u0301",
       "a\u034F\u0301: \"\u034F\" (U+034F) is not allowed: it is invisible and only keeps marks apart, so it may "
       "stand only between two marks that composing would otherwise put in the other order"},
      {"a\u00ADb",
       "a\u00ADb: \"\u00AD\" (U+00AD) is not allowed: it is invisible, so the name would look like one "
       "without it"},
      {"a\u3000b",
       "a\u3000b: \"\u3000\" (U+3000) is not allowed: it is a space other than the plain one: it looks "
       "like one, or breaks the line, yet makes another name"},
      {"a\uE000b",
       "a\uE000b: \"\uE000\" (U+E000) is not allowed: Unicode gives it no meaning that every system shows "
       "alike"},
      {"a\u2223b", R"(a∣b: "∣" (U+2223) is not allowed: )" + code_page + R"("|")"},
      {"a\u00A5b", R"(a¥b: "¥" (U+00A5) is not allowed: )" + code_page + R"("\\")"},
      {"a\u263Ab", R"(a☺b: "☺" (U+263A) is not allowed: )" + code_page + R"("\x01")"},
      {"a\uFF1Fb", R"(a？b: "？" (U+FF1F) is not allowed: )" + code_page + R"("?")"},
  };
  for (const auto& [name, message] : cases) {
    // No host is passed, so this table is for reasons that hold on every host. The device name
    // below needs Host::Windows to be refused.
    EXPECT_EQ(check_version_name(name).error().message, "Invalid version name: " + message);
  }
  EXPECT_EQ(check_version_name("CON.x", Host::Windows).error().message,
            R"(Invalid version name: CON.x: "CON.x" is the name of a device on Windows)");
  EXPECT_EQ(check_version_name(std::string(300, 'a')).error().message,
            fmt::format("Invalid version name: {}: 300 bytes are too long for the names of its folders and scripts, "
                        "which take at most 200",
                        std::string(300, 'a')));
}

TEST(VersionNames, SayOnWindowsWhichCodePageReadsTheNameOtherwise) {
  // The characters of these names are allowed as they stand; what is refused is the form that code
  // page 874 reads. The message therefore gives the reason for that form first and the whole form
  // last: in "x/ＣＯＮ" the device is the part "CON", while the program reads "x/CON".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"v1．",
       R"(Windows drops the "." or " " at the end of "v1."; a program in code page 874 reads the name as "v1.")"},
      {"－－help", R"(a command would take a name that begins with "-" for an option; a program in code page 874 )"
                   R"(reads the name as "--help")"},
      {"x/ＣＯＮ", R"("CON" is the name of a device on Windows; a program in code page 874 reads the name as "x/CON")"},
  };
  for (const auto& [name, message] : cases) {
    EXPECT_EQ(check_version_name(name, Host::Windows).error().message,
              fmt::format("Invalid version name: {}: {}", name, message));
  }
}

TEST(VersionNames, StandApartOnWindowsFromEveryNameThatWindowsOrACodePageReadsAlike) {
  // The two lists are kept apart because the message tells them apart: "bar" meets "Bar of the
  // same run", but "FOO" meets "that of the installed Foo".
  const NamesBeside beside = {.of_the_run = {"Bar", "v5.2"}, .installed = {"Foo", "v1", "cafe"}};
  // Code page and case work together: "Ｖ1" is read as "V1", which differs from the installed "v1"
  // in case, and the message shows the installed name's form. "café" loses its accent in code page
  // 932 and so meets "cafe".
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"bar", "Windows would not tell it from Bar of the same run, which differs only in case"},
      {"FOO", "Windows would not tell it from that of the installed Foo, which differs only in case"},
      {"ｖ１", R"(a program in code page 874 would not tell it from that of the installed v1: it reads both as "v1")"},
      {"Ｖ1", R"(a program in code page 874 would not tell it from that of the installed v1: it reads both as "v1")"},
      {"café", R"(a program in code page 932 would not tell it from that of the installed cafe: it reads both as )"
               R"("cafe")"},
      {"v1$", R"("$" (U+0024) is not allowed: a shell, a script or Windows would read it as syntax)"},
  };
  for (const auto& [name, reason] : refused) {
    EXPECT_EQ(check_new_version_name(name, beside, Host::Windows).error().message,
              fmt::format("Invalid version name: {}: {}", name, reason));
    // Linux tells these names apart, so "v1$" alone is still refused there, for its own character
    // and not for a neighbour.
    EXPECT_EQ(check_new_version_name(name, beside, Host::Linux).has_value(), name != "v1$") << name;
  }
  // The very same name is no clash, so "Bar" and "Foo" pass although both are in the lists. "ｖ２"
  // is read as "v2", which no name beside it shares.
  for (const std::string name : {"Bar", "Foo", "v5.3", "v1.1", "ｖ２"}) {
    EXPECT_TRUE(check_new_version_name(name, beside, Host::Windows)) << name;
  }
  // The forms of either side count: "v1" is refused beside an installed "ｖ１" as much as the other way round.
  EXPECT_FALSE(check_new_version_name("v1", {.installed = {"ｖ１"}}, Host::Windows));
}

TEST(VersionNames, StandApartOnWindowsFromNamesThatACodePageTurnsIntoTheSameTextBeyondAscii) {
  // Each name, the other that a code page reads alike, and the first such code page.
  const std::vector<std::tuple<std::string, std::string, unsigned>> twins = {{"β1", "ß1", 1250},
                                                                             {"Đ1", "Ð1", 1252},
                                                                             {"ヴ1", "ゔ1", 932},
                                                                             {"ᄀ1", "ㄱ1", 949},
                                                                             {"ﭖ1", "پ1", 1256},
                                                                             {"㊀1", "一1", 936},
                                                                             // Without case too.
                                                                             {"Đ1", "ð1", 1252}};
  for (const auto& [name, other, code_page] : twins) {
    // Both orders are tried, since the new name may be the one that the code page changes or the
    // one that the other is changed into: in 1252 "Đ1" becomes "Ð1", which itself stays as it is.
    for (const auto& [left, right] : {std::pair{name, other}, std::pair{other, name}}) {
      const auto run = check_new_version_name(left, {.of_the_run = {right}}, Host::Windows);
      const auto installed = check_new_version_name(left, {.installed = {right}}, Host::Windows);
      ASSERT_FALSE(run) << left << " " << right;
      ASSERT_FALSE(installed) << left << " " << right;
      // The text shown is the form of the installed name, which matters for "Đ1" and "ð1": their
      // forms differ in case, so the message changes with the order. The number is that of the
      // first code page that reads both alike, so trying the pages in another order would change
      // it.
      EXPECT_EQ(installed.error().message,
                fmt::format(R"(Invalid version name: {}: a program in code page {} would not tell it from that of the )"
                            R"(installed {}: it reads both as "{}")",
                            left, code_page, right, best_fit_form(right, code_page)));
      EXPECT_TRUE(check_new_version_name(left, {.of_the_run = {right}, .installed = {right}}, Host::Linux));
    }
  }
  // Names that only some characters of a code page's own script pass through unchanged stay apart.
  for (const auto& [name, other] : {std::pair{"β1", "β2"}, {"ß1", "ss1"}, {"ヴ1", "ウ1"}, {"一1", "二1"}}) {
    EXPECT_TRUE(check_new_version_name(name, {.installed = {other}}, Host::Windows)) << name;
  }
}

TEST(VersionNames, ComposeTheInstalledNamesBeforeTheyAreCompared) {
  // The stored names hold a plain letter followed by U+0301, the new name the single character
  // U+00E9. Once composed, the first stored name equals the new one, yet is refused with a reason
  // of its own, because it is stored in another form. The second becomes U+00C9 and then differs
  // in case alone. Comparing the stored bytes as they are would find neither.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"e\u0301"
       "1",
       "that of the installed e\u03011 has this name too, stored with its characters in another form"},
      {"E\u0301"
       "1",
       "Windows would not tell it from that of the installed E\u03011, which differs only in case"},
  };
  for (const auto& [stored, reason] : cases) {
    EXPECT_EQ(check_new_version_name("\u00E91", {.installed = {stored}}, Host::Windows).error().message,
              "Invalid version name: \u00E91: " + reason);
    // Names of the same run have to be composed too; here just the refusal is checked, not its
    // wording.
    EXPECT_FALSE(check_new_version_name("\u00E91", {.of_the_run = {stored}}, Host::Windows));
  }
}

TEST(VersionNames, RefuseInTheChosenLanguage) {
  // The locale is captured before set_locale changes it and is put back even when the ASSERT below
  // ends the test early. Other tests expect English messages and would fail if "cn" stayed set.
  const ScopeExit restore([before = current_locale()] { set_locale(before); });
  set_locale("cn");
  const NamesBeside beside = {.of_the_run = {"Bar"}, .installed = {"v1"}};
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(201, 'a'), "201 字节太长"},
      {"-x", R"(命令会把以 "-" 开头的名称当作选项)"},
      {"a//b", R"(以 "/" 分隔的部分不能为空)"},
      {"a/CON", R"("CON" 是 Windows 上的设备名称)"},
      {"v1.", R"(Windows 会丢掉 "v1." 末尾的)"},
      {"ＣＯＮ", R"(；使用代码页 874 的程序会把名称读作 "CON")"},
      {"bar", "Windows 无法把它与同一次运行中的 Bar区分开"},
      {"ｖ１", R"(使用代码页 874 的程序无法把它与已安装的 v1区分开：两者都读作 "v1")"},
      {"a$", R"(不允许使用 "$" (U+0024))"},
      {"a\uFE00"
       "1",
       "只能位于 Unicode 为它列出的字符之后"},
      {"🏴\U000E007A\U000E007A\U000E007F", "只能位于英格兰、苏格兰和威尔士的旗帜中"},
      {"a\u034F\u0301", "只能位于两个附加符号之间，且组合时这两个附加符号本会调换顺序"},
      {"😀\u200D😀", "Unicode 列出的表情符号序列中的表情符号之间"},
  };
  for (const auto& [name, words] : cases) {
    const auto refused = check_new_version_name(name, beside, Host::Windows);
    ASSERT_FALSE(refused) << name;
    EXPECT_TRUE(refused.error().message.starts_with("无效的版本名称：")) << refused.error().message;
    // One telling piece of each translation is enough after the shared prefix. For "ＣＯＮ" it is the
    // ending, which names code page 874 and the form "CON".
    EXPECT_NE(refused.error().message.find(words), std::string::npos) << refused.error().message;
  }
}

TEST(VersionNames, DifferOnlyInCaseInEveryScriptButAsLiterals) {
  // Equal names give false, since they do not differ at all. Names are compared as text and not as
  // patterns: the "." of "v5.4.1" does not match an "x", "a.*" does not match "abc", and "\E" and
  // an open bracket, which mean something in a regular expression, are plain characters.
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
  // Linux counts bytes: 255 times "a" just fits, while "版" takes three bytes in UTF-8, so 255 of
  // them make 765.
  EXPECT_TRUE(is_possible_file_name(times("a", 255), Host::Linux));
  EXPECT_FALSE(is_possible_file_name(times("a", 256), Host::Linux));
  EXPECT_FALSE(is_possible_file_name(times("版", 255), Host::Linux));
  // Windows counts units of UTF-16, two for a character beyond U+FFFF.
  EXPECT_TRUE(is_possible_file_name(times("版", 255), Host::Windows));
  EXPECT_FALSE(is_possible_file_name(times("版", 256), Host::Windows));
  // At two units each, 127 characters make 254 and fit; 128 make 256, one more than the 255
  // allowed.
  EXPECT_TRUE(is_possible_file_name(times("𠀀", 127), Host::Windows));
  EXPECT_FALSE(is_possible_file_name(times("𠀀", 128), Host::Windows));
  // Length plays no part here: the same short names are ordinary files on Linux, while Windows
  // reserves the first two and drops the last character of the others.
  for (const std::string name : {"CON", "aux.txt", "v5.", "v5 "}) {
    EXPECT_TRUE(is_possible_file_name(name, Host::Linux)) << name;
    EXPECT_FALSE(is_possible_file_name(name, Host::Windows)) << name;
  }
}

}  // namespace
}  // namespace qob
