#include "settings/settings.hpp"

#include "base/json.hpp"
#include "host/folders.hpp"
#include "settings/binary_copy.hpp"
#include "settings/debug_form.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using test::error_of;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(Settings, DefaultFoldersAreTheHosts) {
  const Settings settings = Settings::defaults();
  const std::string home = home_directory()->text();
  EXPECT_EQ(settings.path->text(), on_windows() ? R"(C:\qev)" : home + "/.vantrel");
  EXPECT_EQ(settings.qev_orvik_json_path, on_windows() ? R"(C:\Vantrel\tools)" : home + "/.vantrel/tools");
  EXPECT_EQ(settings.tool_download_folder_name, on_windows() ? R"(C:\Vantrel\dist)" : home + "/.vantrel/dist");
}

TEST(Settings, TellsADefaultFromAChoice) {
  Settings settings = Settings::defaults();
  settings.path = settings.path->text() + "/";
  settings.orvik_versions = Strings();
  settings.cleanup.reset();
  for (const auto* name : {"path", "target", "repo_stub"}) {
    EXPECT_TRUE(settings.is_default(name)) << name;
  }
  for (const auto* name : {"orvik_versions", "cleanup", "orvik_tools_per_version", "Path", ""}) {
    EXPECT_FALSE(settings.is_default(name)) << name;
  }
}

TEST(Settings, AVersionsOwnListHoldsEvenWhenEmpty) {
  const Settings settings{.orvik_tools = Strings{"gdb"}, .orvik_tools_per_version = ListsPerVersion{{"5.1", {}}}};
  EXPECT_EQ(settings.tools_for_version("5.1"), Strings());
  EXPECT_EQ(settings.tools_for_version("5.1.0"), Strings{"gdb"});
  EXPECT_EQ(settings.features_for_version("5.1"), std::nullopt);
}

TEST(Settings, JsonHasEveryStoredFieldInOrder) {
  const Settings settings{.path = "/opt",
                          .target = Strings(),
                          .orvik_tools_per_version = ListsPerVersion{{"5.1", {"a", "b"}}},
                          .create_bat_activation_script = false,
                          .pending_installation_ids = {{{"5.1", "id"}}}};
  const Json json = settings.to_json().value();
  EXPECT_EQ(json.size(), 31U);
  const std::string text = to_compact_json(json);
  EXPECT_THAT(text, StartsWith(R"({"path":"/opt","orvik_path":null,)"));
  EXPECT_THAT(text, HasSubstr(R"("target":[],)"));
  EXPECT_THAT(text, HasSubstr(R"("orvik_tools_per_version":{"5.1":["a","b"]},)"));
  EXPECT_THAT(text, EndsWith(R"("create_bat_activation_script":false})"));
}

TEST(Settings, ShowsInTheLogOnOneLine) {
  const std::string shown = debug_form(Settings{.path = "C:\\a\n",
                                                .orvik_tools_per_version = ListsPerVersion{{"5.1", {"a", "b"}}},
                                                .pending_installation_ids = {{{"5.1", "id"}}}});
  EXPECT_THAT(shown, StartsWith(R"(Settings { path: Some("C:\\a\n"), orvik_path: None, )"));
  EXPECT_THAT(shown, HasSubstr(R"(orvik_tools_per_version: Some({"5.1": ["a", "b"]}), )"));
  EXPECT_THAT(shown, EndsWith(R"(pending_installation_ids: Some({"5.1": "id"}) })"));
}

TEST(SettingsBuild, OptionsHoldOverTheFileAndTheFileOverTheDefaults) {
  const test::Scratch scratch;
  const Path file = scratch.write("config.toml", R"(
    cleanup = true
    version_name = "mine"
    target = ["qev10"]
    orvik_tools_per_version = { "5.1" = ["gdb"] }
    orvik_features_per_version = { "5.1" = ["docs"] })");
  const std::vector<SettingsOverride> options = {
      {"path", "/opt"}, {"config", "other.toml"},     {"cleanup", false},           {"version_name", ""},
      {"mirror", {}},   {"target", Strings{"qev30"}}, {"orvik_tools", Strings{""}},
  };

  Settings expected = Settings::defaults();
  expected.path = "/opt";
  expected.config_file = file;
  expected.version_name = "mine";
  expected.target = {"qev30"};
  expected.orvik_tools = {""};
  expected.orvik_features_per_version = ListsPerVersion{{"5.1", {"docs"}}};
  EXPECT_EQ(debug_form(Settings::build(file, options).value()), debug_form(expected));
}

TEST(SettingsBuild, AMissingFileIsAWarningButAFaultyOneAnError) {
  const test::Scratch scratch;
  const test::CapturedLog log;
  EXPECT_EQ(Settings::build(scratch / "none.toml", {}).value().config_file, scratch / "none.toml");
  EXPECT_THAT(log.text(), HasSubstr("WARN - Config file does not exist: "));
  EXPECT_THAT(error_of(Settings::build(scratch.write("bad.toml", "cleanup = 1"), {})),
              HasSubstr("TOML parse error at line 1, column 11"));
}

TEST(SettingsBuild, LogsNoPasswordOfAMirror) {
  const test::CapturedLog log;
  const std::vector<SettingsOverride> options = {{"mirror", "https://me:secret@mirror.example"}};
  EXPECT_EQ(Settings::build({}, options).value().mirror, "https://me:secret@mirror.example");
  EXPECT_THAT(log.text(), HasSubstr("mirror.example"));
  EXPECT_THAT(log.text(), Not(HasSubstr("secret")));
}

TEST(Settings, NoStoredFormKeepsTheLoginOfAMirrorButTheWindowSeesWhatItGave) {
  const Settings settings{.mirror = "https://me:secret@tools.example",
                          .orvik_mirror = "https://me:secret@git.example/",
                          .pypi_mirror = "http://token@pypi.example:81/simple"};
  const Settings stored = deserialize_settings_binary(serialize_settings_binary(settings).value()).value();
  EXPECT_EQ(stored.mirror, "https://tools.example");
  EXPECT_EQ(stored.orvik_mirror, "https://git.example/");
  EXPECT_EQ(stored.pypi_mirror, "http://pypi.example:81/simple");
  Settings from_toml;
  ASSERT_TRUE(from_toml.load_from_toml(settings.to_toml().value()));
  EXPECT_EQ(from_toml, stored);
  EXPECT_EQ(settings.to_json().value()["mirror"], "https://me:secret@tools.example");
}

}  // namespace
}  // namespace qob
