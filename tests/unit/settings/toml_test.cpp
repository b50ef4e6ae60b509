#include "settings/debug_form.hpp"
#include "settings/settings.hpp"
#include "settings/toml_quoting.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using test::error_of;
using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;

TEST(SettingsToml, WritesRootKeysThenTables) {
  const Settings settings{.path = R"(C:\qev)",
                          .target = Strings{"a", "b"},
                          .orvik_features_per_version = ListsPerVersion{{"master", {}}, {"5.1", {"docs"}}},
                          .orvik_tools = Strings(),
                          .orvik_tools_per_version = ListsPerVersion(),
                          .cleanup = false};
  const std::string text = settings.to_toml().value();
  EXPECT_EQ(text, R"(path = 'C:\qev'
target = ["a", "b"]
orvik_tools = []
cleanup = false

[orvik_features_per_version]
"5.1" = ["docs"]
master = []

[orvik_tools_per_version]
)");
  Settings loaded;
  ASSERT_OK(loaded.load_from_toml(text));
  EXPECT_EQ(debug_form(loaded), debug_form(settings));
  EXPECT_EQ(Settings{.orvik_tools_per_version = ListsPerVersion()}.to_toml().value(), "[orvik_tools_per_version]\n");
}

TEST(SettingsToml, TakesThePlainestFormOfAString) {
  const std::pair<std::string, std::string> cases[] = {
      {"it's\t中文", R"("it's\t中文")"},    {R"(say "a")", R"('say "a"')"},
      {R"(it's "a")", R"("""it's "a"""")"}, {R"(C:\O'Neil)", R"('''C:\O'Neil''')"},
      {"a\nb", "\"\"\"\na\nb\"\"\""},       {R"(\''')", R"("\\'''")"},
      {"\x1b\r", R"("\u001B\r")"},          {"\r\n\"\"\"", "\"\"\"\n\\r\n\"\"\\\"\"\"\""},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(quote_toml_string(text), quoted);
  }
}

TEST(SettingsToml, EveryShortTextOfAwkwardCharactersComesBack) {
  Strings texts = {""};
  for (std::size_t index = 0; texts[index].size() < 4; ++index) {
    for (const char character : std::string_view("a\"'\\\n\r \x7f")) {
      texts.push_back(texts[index] + character);
    }
  }
  for (const auto& text : texts) {
    const Settings settings{.orvik_tools_per_version = ListsPerVersion{{text, {text, text}}}, .version_name = text};
    Settings loaded;
    ASSERT_OK(loaded.load_from_toml(settings.to_toml().value())) << debug_text(text);
    ASSERT_EQ(debug_form(loaded), debug_form(settings));
  }
}

TEST(SettingsToml, ChangesOnlyTheKeysThatItKnowsAndFinds) {
  Settings settings{.path = "/mine", .target = Strings{"old"}, .cleanup = true};
  // An inline table over several lines is TOML 1.1.
  ASSERT_OK(
      settings.load_from_toml("\xEF\xBB\xBFtarget = ['new']\r\nPath = 5\r\norvik_tools_per_version = {\n a = [],\n}"));
  EXPECT_EQ(debug_form(settings), debug_form(Settings{.path = "/mine",
                                                      .target = Strings{"new"},
                                                      .orvik_tools_per_version = ListsPerVersion{{"a", {}}},
                                                      .cleanup = true}));
}

TEST(SettingsToml, PointsAtAFaultAndChangesNothing) {
  EXPECT_EQ(error_of(Settings().load_from_toml("\ntarget = 'all'\n")), R"(TOML parse error at line 2, column 10
  |
2 | target = 'all'
  |          ^^^^^
invalid type: string "all", expected a sequence)");

  const std::pair<std::string, std::string> cases[] = {
      {"orvik_path = 1.5", "invalid type: floating point `1.5`, expected path string"},
      {"target = ['a', 2]", "invalid type: integer `2`, expected a string"},
      {"cleanup = {}", "invalid type: map, expected a boolean"},
      {"orvik_tools_per_version = []", "invalid type: sequence, expected a map"},
      {"orvik_tools_per_version.a = true", "invalid type: boolean `true`, expected a sequence"},
      {" path = 'again'", "|  ^\nduplicate key"},
      {"[path]\n", "duplicate key"},
      {"[[", ""},
      {"[=]", ""},
  };
  for (const auto& [line, message] : cases) {
    Settings settings;
    EXPECT_THAT(error_of(settings.load_from_toml("path = 'new'\n" + line)),
                AllOf(StartsWith("TOML parse error at line 2, "), EndsWith(message)));
    EXPECT_EQ(settings.path, std::nullopt);
  }
}

// Each form of a TOML string, with and without a line break in the password, which a fault after it, on the line where
// the string ends or on the next one, must not show in any part.
TEST(SettingsToml, AFaultShowsNoPartOfALoginInAnyFormOfString) {
  const std::pair<std::string, std::string> forms[] = {{"\"", "\""}, {"'", "'"}, {"\"\"\"", "\"\"\""}, {"'''", "'''"}};
  const std::string breaks[] = {"", "\n", "\r\n", "\\n", "\\\n  "};
  const std::string faults[] = {" x", "\n= 1", "\\q", "\x01"};
  for (const auto& [open, close] : forms) {
    for (const auto& line_break : breaks) {
      for (const auto& fault : faults) {
        const bool fault_in_string = fault == "\\q" || fault == "\x01";
        if (fault == "\\q" && open.starts_with('\'')) {
          continue;  // A literal string holds a backslash as it is.
        }
        const std::string text =
            fmt::format("path = 'a'\npypi_mirror = {}http://me:h4lf0ne{}h4lftw0@a/x{}{}{}\n", open, line_break,
                        fault_in_string ? fault : "", close, fault_in_string ? "" : fault);
        const auto loaded = Settings().load_from_toml(text);
        ASSERT_FALSE(loaded) << debug_text(text);
        EXPECT_THAT(error_of(loaded),
                    AllOf(testing::Not(testing::HasSubstr("h4lf")), testing::Not(testing::HasSubstr("lftw0"))))
            << debug_text(text);
      }
    }
  }
}

TEST(SettingsToml, SurvivesKeysOfAnyDepth) {
  EXPECT_OK(Settings().load_from_toml(join(Strings(2000, "a"), ".") + " = 1"));
  EXPECT_THAT(error_of(Settings().load_from_toml(join(Strings(200000, "a"), ".") + " = 1")),
              StartsWith("TOML text is too complex"));
}

TEST(SettingsToml, SavesIntoADirectoryOrBelowMissingOnes) {
  const test::Scratch scratch;
  for (const auto& [destination, file] : {std::pair(scratch.path(), scratch / "qob_config.toml"),
                                          std::pair(scratch / "a/b/my.toml", scratch / "a/b/my.toml")}) {
    Settings settings = Settings::defaults();
    settings.config_file_save_path = destination;
    ASSERT_OK(settings.save_to_file());
    Settings loaded;
    ASSERT_OK(loaded.load_from_file(file));
    EXPECT_EQ(debug_form(loaded), debug_form(settings));
  }
}

TEST(SettingsToml, NeverSavesWhatItCouldNotLoad) {
  const test::Scratch scratch;
  const Settings settings{.path = "\xFF", .config_file_save_path = scratch.write("my.toml", "old")};
  EXPECT_EQ(error_of(settings.save_to_file()), "path contains invalid UTF-8 characters");
  EXPECT_EQ(scratch.read("my.toml"), "old");
}

}  // namespace
}  // namespace qob
