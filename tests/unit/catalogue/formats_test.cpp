#include "base/json.hpp"
#include "catalogue/features.hpp"
#include "catalogue/releases.hpp"
#include "catalogue/tools_file.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;
using testing::StartsWith;

std::string catalogue_with_version(const std::string& version) {
  return R"([[["about", [], {}, "url", "always", null, "cc", null, null, null, [], "", null, [)" + version + "]]], 1]";
}

TEST(ToolsFile, AToolIsWrittenAsItWasRead) {
  const auto tool = parse_json(R"json({
    "description": "A compiler", "export_paths": [["a", "b"]], "export_vars": {"HOME": "${TOOL_PATH}"},
    "info_url": "url", "install": "always", "license": null, "name": "cc",
    "platform_overrides": [{"install": "never", "platforms": ["win64"], "export_paths": null}],
    "supported_targets": [], "strip_container_dirs": 0, "version_cmd": ["cc", "-v"], "version_regex": "(.*)",
    "version_regex_replace": null,
    "versions": [{"name": "1", "status": "recommended",
                  "any": {"sha256": "00", "size": 18446744073709551615, "url": "u", "rename_dist": null}}]})json")
                        .value();
  const auto catalogue = parse_tools_file(R"({"version": 1, "note": 0, "tools": [)" + to_compact_json(tool) + "]}");
  ASSERT_OK(catalogue);
  EXPECT_EQ(to_pretty_json(catalogue->tools.at(0)), to_pretty_json(tool));
}

TEST(ToolsFile, EveryOtherKeyOfAVersionIsAPlatformAndTheLaterOneHolds) {
  const auto catalogue = parse_tools_file(
      catalogue_with_version(R"({"x": ["00", 1, "old", "name"], "name": "1", "status": "", "x": ["11", 2, "new"]})"));
  ASSERT_OK(catalogue);
  EXPECT_EQ(catalogue->tools.at(0).versions.at(0).downloads.at("x"), (Download{"11", 2, "new"}));
}

TEST(ToolsFile, AFaultInAVersionRefusesTheWholeCatalogue) {
  for (const auto& [version, error] :
       Cases{{R"({"x": "text", "name": "1"})", "missing field `status`"},
             {R"({"x": 5, "name": "1", "status": "")"
              "\n}",
              "invalid type: integer `5`, expected struct Download at line 2 column 1"},
             {R"({"name": "1", "status": "", "x": ["00", 1]})", "invalid length 2, expected struct Download with 4"},
             {R"({"name": "1", "status": "", "x": ["0", 1, "u", "n", 0]})", "invalid length 5, expected 4 elements"},
             {R"(["1", "recommended"])", "invalid type: sequence, expected struct Version"}}) {
    EXPECT_THAT(test::error_of(parse_tools_file(catalogue_with_version(version))), StartsWith(error));
  }
}

TEST(Features, TheRequiredOnesAreWrittenWithoutAnAbsentDescription) {
  const auto metadata = parse_requirements_metadata(R"({"version": 1, "features": [
    {"name": "a", "optional": false, "requirement_path": "a.txt"}, ["b", null, true, "b.txt"], ["c", "C", false, ""]]})");
  ASSERT_OK(metadata);
  EXPECT_EQ(to_compact_json(required_features(*metadata)),
            R"([{"name":"a","optional":false,"requirement_path":"a.txt"},)"
            R"({"name":"c","description":"C","optional":false,"requirement_path":""}])");
}

TEST(Features, AnErrorNamesItsKind) {
  for (const auto& [text, error] : Cases{{R"([1, [{"name": "a"}]])", "missing field `optional`"},
                                         {R"([1, [["a"]]])", "invalid length 1, expected struct FeatureInfo with 4"}}) {
    EXPECT_THAT(test::error_of(parse_requirements_metadata(text)), StartsWith("JSON parsing error: " + error));
  }
  EXPECT_THAT(test::error_of(load_requirements_metadata("no such file")), StartsWith("IO error: "));
}

TEST(Releases, EachTargetGetsTheVersionsThatNameItExactly) {
  const auto releases = parse_releases(R"({"RELEASES": {},
    "ORVIK_TARGETS": [{"text": "A", "value": "a"}, {"text": "B", "value": "b"}],
    "VERSIONS": [{"name": "1", "supported_targets": ["a", "B"]}, {"name": "2"},
                 {"name": "3", "old": true, "supported_targets": ["a"]}]})");
  ASSERT_OK(releases);
  const auto by_target = versions_by_target(*releases);
  using testing::Field;
  EXPECT_THAT(by_target.at("a"),
              testing::ElementsAre(Field(&FrameworkVersion::name, "1"), Field(&FrameworkVersion::old, true)));
  EXPECT_TRUE(by_target.at("b").empty());
}

}  // namespace
}  // namespace qob
