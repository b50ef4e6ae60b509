#include "host/folders.hpp"
#include "host/processes/process.hpp"
#include "settings/settings.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using test::error_of;

class VersionPathsTest : public testing::Test {
 protected:
  test::Scratch scratch;
  Settings settings{.path = scratch / "base",
                    .tool_download_folder_name = (scratch / "dist").text(),
                    .tool_install_folder_name = "tools",
                    .activation_script_path_override = (scratch / "scripts").text()};
};

TEST_F(VersionPathsTest, LieUnderTheNameUnlessAbsolute) {
  settings.version_name = "mine";
  const VersionPaths paths = settings.get_version_paths("5.1").value();
  EXPECT_EQ(paths.actual_version, "mine");
  EXPECT_EQ(paths.orvik_path, scratch / "base/mine/qev-orvik");
  EXPECT_EQ(paths.tool_download_directory, scratch / "dist");
  EXPECT_EQ(paths.python_path.text(), (scratch / (on_windows() ? "base/mine/tools/mine/venv/Scripts/python.exe"
                                                               : "base/mine/tools/mine/venv/bin/python"))
                                          .text());
  EXPECT_EQ(paths.activation_script, scratch / (on_windows() ? "scripts/Microsoft.mine.PowerShell_profile.ps1"
                                                             : "scripts/activate_orvik_mine.sh"));
  EXPECT_FALSE(paths.using_existing_orvik);
}

TEST_F(VersionPathsTest, ACheckoutIsUsedInPlaceAndNamedAfterItsCommit) {
  scratch.write("base/tools/tools.json", R"({"tools": [], "version": 2})");
  const VersionPaths paths = settings.get_version_paths("5.1").value();
  EXPECT_EQ(paths.orvik_path, scratch / "base");
  EXPECT_TRUE(paths.using_existing_orvik);
  EXPECT_EQ(paths.actual_version, "5.1");
  if (on_windows()) {
    return;  // Wine has no git to make a commit with.
  }
  const auto head = run_command({.program = "sh",
                                 .arguments = {"-c",
                                               "git init -q && git -c user.name=n -c user.email=e commit -qm m "
                                               "--allow-empty && git rev-parse HEAD"},
                                 .environment = {{"GIT_CONFIG_GLOBAL", "/dev/null"}},
                                 .directory = scratch / "base"});
  EXPECT_EQ(settings.get_version_paths("5.1").value().actual_version, head.value().output.substr(0, 7));
}

TEST_F(VersionPathsTest, AreAbsoluteWhateverTheBase) {
  settings.path = "~/qev";
  EXPECT_EQ(settings.get_version_paths("5.1").value().version_installation_path, *home_directory() / "qev" / "5.1");
  settings.path = "qev";
  EXPECT_EQ(settings.get_version_paths("5.1").value().version_installation_path, *working_directory() / "qev" / "5.1");
}

TEST_F(VersionPathsTest, NoNameLeadsOutOfTheBase) {
  for (const std::string name : {"..", "a/../../b", "a\\..", "/etc", "\\x", "C:x", R"(\\host\share)"}) {
    EXPECT_TRUE(error_of(settings.get_version_paths(name)).starts_with("Invalid version name: " + name + ": ")) << name;
  }
  EXPECT_OK(settings.get_version_paths("release/v5..1"));
  settings.version_name = "../x";
  EXPECT_TRUE(error_of(settings.get_version_paths("5.1")).starts_with("Invalid version name: ../x: "));
}

TEST_F(VersionPathsTest, NamesAreComposedBeforeTheyAreCheckedAndKeptSo) {
  settings.orvik_versions = Strings{"Cafe\u0300", "v5.4.1"};
  settings.version_name = "Tie\u0302\u0301ng";
  settings.orvik_tools_per_version = ListsPerVersion{{"Cafe\u0300", {"compiler"}}};
  ASSERT_OK(settings.settle_version_names());
  EXPECT_EQ(settings.orvik_versions, (Strings{"Caf\u00E8", "v5.4.1"}));
  EXPECT_EQ(settings.version_name, "Ti\u1EBFng");
  EXPECT_EQ(settings.tools_for_version("Caf\u00E8"), Strings{"compiler"});

  // A mark that has no letter to join stays, and a code page would turn it into a quote.
  settings.version_name = "a\u030E";
  EXPECT_TRUE(error_of(settings.settle_version_names()).starts_with("Invalid version name: a\u030E: "));
}

TEST_F(VersionPathsTest, NeedTheirFolders) {
  settings.tool_download_folder_name.reset();
  EXPECT_EQ(error_of(settings.get_version_paths("5.1")), "Tool download folder name not set");
  settings.tool_install_folder_name.reset();
  EXPECT_EQ(error_of(settings.get_version_paths("5.1")), "Tool install folder name not set");
  settings.path.reset();
  EXPECT_EQ(error_of(settings.get_version_paths("5.1")), "Base path not set");
}

}  // namespace
}  // namespace qob
