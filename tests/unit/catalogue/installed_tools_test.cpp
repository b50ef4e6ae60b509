#include "catalogue/tool_check.hpp"
#include "catalogue/tool_exports.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using Kind = ToolInstallStatus::Kind;

/// A version command for which the host's own shell runs `script`.
Strings shell_command(const std::string& script) {
  return on_windows() ? Strings{"cmd", "/c", script} : Strings{"sh", "-c", script};
}

class InstalledTools : public testing::Test {
 protected:
  Result<ToolInstallStatus> verify() { return verify_tool_installation("cc", {{tool}}, scratch.path()); }

  test::Scratch scratch;
  Tool tool{.export_paths = {{"a", "bin"}, {"B"}},
            .name = "cc",
            .version_regex = "version (\\S+)",
            .versions = {{.name = "1.0"}, {.name = "3.2.0_7", .status = "recommended"}}};
};

TEST_F(InstalledTools, WithoutAVersionCommandEveryExportedDirectoryMustExist) {
  scratch.write("cc/3.2.0_7/a/bin/file");
  EXPECT_EQ(verify().value().kind, Kind::NotInstalled);
  scratch.write("cc/3.2.0_7/B/file");
  EXPECT_EQ(verify().value().kind, Kind::Installed);

  tool.export_paths.clear();
  tool.versions.pop_back();
  EXPECT_EQ(verify().value().kind, Kind::NotInstalled);
}

TEST_F(InstalledTools, TheAnswerOfTheVersionCommandIsJudged) {
  struct Case {
    std::string script;
    std::string expected;
    Kind kind;
    std::string found;
  };
  for (const auto& each :
       std::vector<Case>{{"echo version 3.2.9", "3.2.0_7", Kind::Installed, "3.2.9"},
                         {"echo version r__7 >&2 && exit 1", "r_7", Kind::Installed, "r__7"},
                         {"echo version 2.2.0", "3.2.0_7", Kind::VersionMismatch, "2.2.0"},
                         {"echo hello", "3.2", Kind::VersionMismatch, "Unknown version from output: hello"}}) {
    tool.version_cmd = shell_command(each.script);
    tool.versions = {{.name = each.expected}};
    const auto status = verify().value();
    EXPECT_EQ(status.kind, each.kind) << each.script;
    EXPECT_EQ(status.found, each.found);
  }
}

TEST_F(InstalledTools, TheToolsOwnProgramIsFoundInAnyExportedDirectory) {
  tool.version_cmd = {"qob-test-cc"};
  EXPECT_EQ(verify().value().kind, Kind::NotInstalled);

  const test::CapturedLog log;
  const auto program = scratch.write(on_windows() ? "cc/3.2.0_7/B/qob-test-cc.exe" : "cc/3.2.0_7/B/qob-test-cc");
  ASSERT_OK(verify());
  EXPECT_THAT(log.text(), testing::HasSubstr("Found exact tool at: " + program.text()));
}

TEST_F(InstalledTools, EveryExportedDirectoryIsInFrontOfTheCommandsPath) {
  tool.version_cmd = shell_command(on_windows() ? "echo %PATH%" : "echo $PATH");
  tool.version_regex = R"(^[^;]*(a.bin)[:;][^;]*B[:;].)";
  EXPECT_EQ(verify().value().found, (Path("a") / "bin").text());
}

TEST_F(InstalledTools, OnlyAFaultOfTheCatalogueIsAnError) {
  tool.version_cmd = shell_command("echo version 3.2");
  tool.version_regex = "(";
  EXPECT_THAT(test::error_of(verify()), testing::StartsWith("Invalid regex '(': "));
  tool.versions.clear();
  EXPECT_EQ(test::error_of(verify()), "No version found for tool 'cc'");
  tool.name = "other";
  EXPECT_EQ(test::error_of(verify()), "Tool 'cc' not found in tools file");
}

TEST_F(InstalledTools, ExportsNameTheVersionThatWasInstalled) {
  const ToolDownloadMap downloads{{"cc", {.version = "1.0"}}, {"unknown", {.version = "1"}}};
  const auto directory = scratch / "cc/1.0";
  tool.export_vars = {{"TWICE", "${TOOL_PATH}+${TOOL_PATH}"}};
  EXPECT_EQ(get_tools_export_vars({tool}, downloads, scratch.path()),
            (Variables{{"TWICE", directory.text() + "+" + directory.text()}}));

  scratch.write("cc/1.0/a/file");
  scratch.write("cc/1.0/B/file");
  tool.export_paths = {{"a"}, {"missing"}, {"B"}, {"a"}, {""}};
  EXPECT_EQ(
      get_tools_export_paths({tool}, downloads, scratch.path()),
      (Strings{directory.text() + (on_windows() ? "\\" : "/"), (directory / "B").text(), (directory / "a").text()}));
}

}  // namespace
}  // namespace qob
