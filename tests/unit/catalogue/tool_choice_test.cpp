/*
 * Tests how a catalogue of tools is narrowed down to what one platform offers and downloads:
 * overrides, targets, the choice of a version and the mirror. The catalogues are built in memory
 * by version_for and tool_for. Their addresses end in the platform's name, so a test can tell from
 * an address which download was taken. The last two tests check that bad names and export paths
 * give an error instead of downloads.
 */
#include "base/json.hpp"
#include "catalogue/tool_downloads.hpp"
#include "catalogue/tool_selection.hpp"
#include "catalogue/tools_loading.hpp"
#include "net/addresses.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

ToolVersion version_for(const Strings& platforms, std::string name = "1", std::string status = "supported") {
  ToolVersion version{.name = std::move(name), .status = std::move(status)};
  for (const auto& platform : platforms) {
    version.downloads[platform].url = addresses::github() + "/" + platform;
  }
  return version;
}

// The single version serves "any", so the result does not depend on the host that runs the test,
// unless a test replaces the versions.
Tool tool_for(std::string name, std::optional<Strings> targets = std::nullopt, std::string install = "always") {
  return {.install = std::move(install),
          .name = std::move(name),
          .supported_targets = std::move(targets),
          .versions = {version_for({"any"})}};
}

TEST(ToolChoice, OnlyTheFirstOverrideOfThePlatformApplies) {
  auto tool = tool_for("cc");
  tool.export_paths = {{"bin"}};
  // Two entries match win64. The first sets no export paths, so the tool keeps its own; if the
  // last counted too, install would be "on_request" and the paths empty.
  tool.platform_overrides = {{.platforms = {"macos"}, .export_paths = std::vector<Strings>{{"mac"}}},
                             {.install = "never", .platforms = {"win32", "win64"}},
                             {.install = "on_request", .platforms = {"win64"}, .export_paths = std::vector<Strings>()}};
  const auto on_win64 = apply_platform_overrides({{tool}}, "win64").tools.at(0);
  EXPECT_EQ(on_win64.install, "never");
  EXPECT_EQ(on_win64.export_paths, tool.export_paths);
  EXPECT_FALSE(on_win64.platform_overrides);
  EXPECT_EQ(apply_platform_overrides({{tool}}, "macos").tools.at(0).export_paths.at(0), Strings{"mac"});
}

TEST(ToolChoice, TheUserIsOfferedWhatServesTheTargetsOnThisHost) {
  auto foreign = tool_for("foreign");
  foreign.versions = {version_for({"other-host"})};
  const ToolsFile catalogue{{tool_for("plain"), tool_for("a", Strings{"a"}, "on_request"),
                             tool_for("all", Strings{"all"}), tool_for("hidden", std::nullopt, "never"), foreign}};
  const auto offered = [&](const std::optional<Strings>& targets) {
    const auto entries = get_selectable_tools(catalogue, targets).value();
    Strings names;
    std::ranges::transform(entries, std::back_inserter(names), &ToolSelectionEntry::name);
    return join(names, " ");
  };
  // Asking for "b" drops "a" by its targets; asking for "all", or for nothing, brings it back.
  // "hidden" stays out because it is never installed, "foreign" because it has no download for
  // this host.
  EXPECT_EQ(offered(Strings{"b"}), "plain all");
  EXPECT_EQ(offered(Strings{"b", "all"}), "plain a all");
  EXPECT_EQ(offered(Strings{}), "plain a all");
  EXPECT_EQ(to_compact_json(get_selectable_tools(catalogue, Strings{"a"})->at(1)),
            R"({"name":"a","description":"","install":"on_request","editable":true,"supported_targets":["a"]})");
}

TEST(ToolChoice, OneVersionIsChosenAndNoOtherIsTried) {
  // In "first", version 1 wins by its place although version 2 names win64. In "recommended" the
  // status outweighs the place, and the win64 download goes before "any". "elsewhere" is left out
  // because its first version has nothing for win64, though its second has; "empty" has no
  // version.
  const auto downloads = select_tool_downloads(
      {{.name = "first", .versions = {version_for({"any"}), version_for({"win64"}, "2")}},
       {.name = "recommended", .versions = {version_for({"any"}), version_for({"any", "win64"}, "2", "recommended")}},
       {.name = "elsewhere", .versions = {version_for({"macos"}), version_for({"win64"}, "2")}},
       {.name = "empty"}},
      "win64");
  EXPECT_EQ(downloads.size(), 2U);
  EXPECT_EQ(downloads.at("first").version, "1");
  EXPECT_EQ(downloads.at("recommended").download.url, addresses::github() + "/win64");
}

TEST(ToolChoice, TheToolsOfTheTargetsAreFetchedFromTheMirror) {
  const auto downloads = get_tools_to_download({{tool_for("a", Strings{"a"}), tool_for("b", Strings{"b"})}}, {"a"},
                                               "https://mirror.example/assets")
                             .value();
  EXPECT_EQ(downloads.size(), 1U);
  EXPECT_EQ(downloads.at("a").download.url, "https://mirror.example/assets/any");
}

TEST(ToolChoice, ANameThatIsNoPlainDirectoryNameEndsTheSetUp) {
  for (const std::string name : {"", "..", "a/b", "a\\b", "C:"}) {
    EXPECT_EQ(test::error_of(get_tools_to_download({{tool_for(name)}}, {}, {})), "Invalid tool name: '" + name + "'");
    // Here the tool's name is fine and its version carries the bad one, so the error has to say
    // which tool it belongs to.
    const Tool tool{.name = "cc", .versions = {version_for({"any"}, name)}};
    EXPECT_THAT(test::error_of(get_tools_to_download({{tool}}, {}, {})), testing::HasSubstr("for tool 'cc'"));
  }
}

TEST(ToolChoice, AnExportPathThatLeavesTheToolsFolderEndsTheSetUp) {
  const std::vector<Strings> inside = {{"bin"}, {"a", "b", ""}, {}, {"..bin"}};
  const std::vector<Strings> outside = {{"..", "..", "escape"}, {"bin", "../.."}, {"/usr/bin"},
                                        {"C:", "bin"},          {"bin\\..\\.."},  {std::string("bin\0", 4)}};
  auto tool = tool_for("cc");
  tool.export_paths = inside;
  EXPECT_OK(get_tools_to_download({{tool}}, {}, {}));
  for (const auto& path : outside) {
    // The bad path stands second, so checking just the first path of a tool would not be enough.
    tool.export_paths = {{"bin"}, path};
    EXPECT_EQ(test::error_of(get_tools_to_download({{tool}}, {}, {})),
              "Invalid export path for tool 'cc': '" + join(path, "/") + "'");
  }
}

}  // namespace
}  // namespace qob
