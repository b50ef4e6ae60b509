/*
 * Checks the two reports on a recorded installation, one on its tools and one on its features,
 * together with the order of tool versions. The tests write a catalogue or a requirements file
 * into a checkout, create folders for the installed tools, record the entry, and then ask for the
 * report by identifier. The reports get no settings, so what a user chose has to come from the
 * installations file, which is why the features test saves its settings first.
 */
#include "registry/inspection.hpp"

#include "base/json.hpp"
#include "fixture.hpp"
#include "registry/installed_versions.hpp"
#include "registry/tool_version_order.hpp"

namespace qob::test {
namespace {

using testing::EndsWith;
using testing::StartsWith;

class Inspection : public RegistryTest {
 protected:
  /// Records an installation whose catalogue has one tool, with the versions in `installed` on disk.
  InstallationToolsReport report_on(std::vector<ToolVersion> versions, const Strings& installed,
                                    const std::string& install = "always") {
    // A new name for each call keeps the version folders of earlier calls from counting as
    // installed. The catalogue itself is overwritten each time.
    const std::string name = "tool" + std::to_string(++tools_);
    Json tool = Tool{.install = install, .name = name};
    for (const auto& version : versions) {
      // The downloads are members of the version's own object, so a key such as `any` stands
      // beside `name` and `status`.
      Json written = version.downloads;
      written["name"] = version.name;
      written["status"] = version.status;
      tool["versions"].push_back(written);
    }
    scratch.write("a/qev-orvik/tools/tools.json", to_compact_json({{"tools", Json::array({tool})}, {"version", 2}}));
    for (const auto& version : installed) {
      // The folder named after the version is what makes it installed; the file is written to
      // bring the folder about.
      scratch.write("tools/" + name + "/" + version + "/program");
    }
    record({entry("a", "5.1")});
    return list_installation_tools("5.1", false, file).value();
  }

  [[nodiscard]] Strings installed_features(const std::string& identifier) const {
    const auto report = list_installation_features(identifier, file).value();
    Strings names;
    for (const auto& [feature, installed] : report.features) {
      if (installed) {
        names.push_back(feature.name);
      }
    }
    return names;
  }

 private:
  int tools_ = 0;
};

TEST(ToolVersionOrder, IsSemanticWhenBothNamesAreAndOtherwiseByBytes) {
  // Listed in ascending order, so the positions give the expected result for each pair. Numeric
  // parts compare as numbers (1.10.0-2 before 1.10.0-10), a pre-release comes before its release,
  // and what follows a plus sign decides as well, so that 1.10.0+2 and 1.10.0+02 are not equal.
  const Strings semantic = {"1.9.0",  "1.10.0-2", "1.10.0-10", "1.10.0-a-b", "1.10.0-rc", "1.10.0-rc.1",
                            "1.10.0", "1.10.0+2", "1.10.0+02", "1.10.0+10",  "1.10.0+a",  "10.0.0"};
  for (std::size_t left = 0; left < semantic.size(); ++left) {
    for (std::size_t right = 0; right < semantic.size(); ++right) {
      EXPECT_EQ(compare_tool_versions(semantic[left], semantic[right]), left <=> right)
          << semantic[left] << " " << semantic[right];
    }
  }
  // None of these is a semantic version: they have too few or too many parts, a leading zero, an
  // empty suffix or a forbidden character. Bytes decide instead, and as "9" sorts after "1", 1.9.0
  // is the newer one, the reverse of what the numbers would say.
  for (const auto* name : {"1.10", "1.10.00", "1.10.0.0", "1.10.0-", "1.10.0-01", "1.10.0+a_b"}) {
    EXPECT_TRUE(is_newer_tool_version("1.9.0", name)) << name;
  }
}

TEST_F(Inspection, AToolIsOutdatedByItsNewestInstalledVersion) {
  // In the first case 3.0.0 is on disk but not in the catalogue, so it does not hide that 1.9.0 is
  // behind 1.10.0. With nothing installed nothing is outdated. A deprecated 2.0.0 is no update for
  // a supported 1.0.0, but it is one for a 1.0.0 that is deprecated itself.
  const struct {
    std::vector<ToolVersion> versions;
    Strings installed;
    std::string outdated;
  } cases[] = {
      {{{"1.9.0", "supported"}, {"1.10.0", "supported"}}, {"1.9.0", "3.0.0"}, "1.9.0 to 1.10.0"},
      {{{"1.9.0", "supported"}, {"1.10.0", "supported"}}, {"1.9.0", "1.10.0"}, ""},
      {{{"1.9.0", "supported"}, {"1.10.0", "supported"}}, {}, ""},
      {{{"1.0.0", "supported"}, {"2.0.0", "deprecated"}}, {"1.0.0"}, ""},
      {{{"1.0.0", "deprecated"}, {"2.0.0", "deprecated"}}, {"1.0.0"}, "1.0.0 to 2.0.0"},
  };
  for (const auto& [versions, installed, outdated] : cases) {
    const auto found = report_on(versions, installed).outdated;
    EXPECT_EQ(found.empty() ? "" : found[0].installed + " to " + found[0].available, outdated);
  }
  // A tool that is never to be installed stays out of the report, even with a version of it on
  // disk.
  EXPECT_TRUE(report_on({{"1", "supported"}}, {"1"}, "never").tools.empty());
}

TEST_F(Inspection, TheToolsReportSaysWhatIsOnDiskAndWhatCanBeHad) {
  // The first call of `report_on` names its tool `tool1`, so this file lies where the folder of
  // version 2 would be.
  scratch.write("tools/tool1/2", "a file is no version");
  const Json report = report_on({{"1", "recommended", {{"any", {}}}}, {"2", "supported", {{"macos", {}}}}}, {"1"});
  EXPECT_EQ(report["tools_json_path"], (scratch / "a/qev-orvik" / "tools/tools.json").text());
  // Version 2 is offered although it has no download for this platform: being outdated is judged
  // by the catalogue's versions, not by their downloads.
  EXPECT_EQ(to_compact_json(report["outdated"]), R"([{"name":"tool1","installed":"1","available":"2"}])");
  const Json& versions = report["tools"][0]["version_inspections"];
  EXPECT_EQ(versions[0]["has_platform_download"], true);
  EXPECT_EQ(
      versions[0]["installed"],
      Json({{"version", "1"}, {"install_path", (scratch / "tools/tool1/1").text()}, {"is_recommended_match", true}}));
  EXPECT_EQ(versions[1]["has_platform_download"], false);
  // The member has to be there and hold null; `at` throws if it was left out.
  EXPECT_TRUE(versions[1].at("installed").is_null());
}

TEST_F(Inspection, ChosenFeaturesAreFoundUnderTheNameTheVersionOrForAll) {
  Json features = Json::array();
  for (const std::string name : {"core", "docs", "gui", "test"}) {
    features.push_back(FeatureInfo{.name = name, .optional = name != "core"});
  }
  for (const std::string folder : {"base/5.1", "base/5.2", "bare"}) {
    scratch.write(folder + "/qev-orvik/tools/requirements.json",
                  to_compact_json({{"version", 1}, {"features", features}}));
  }
  record({entry("bare", "bare")});
  // `test` is chosen for all versions, `docs` for 5.2, and `gui` for a name that no entry has
  // until the second rename.
  settings.orvik_features = {"test"};
  settings.orvik_features_per_version = {{"5.2", {"docs"}}, {"special", {"gui"}}};
  ASSERT_OK(save_installations_file(settings));

  // This entry was recorded without settings, so it has just the feature that is not optional.
  EXPECT_EQ(installed_features("bare"), Strings{"core"});
  // No list exists for 5.1, so the one for all versions applies. A list of its own replaces that
  // one and does not add to it, as 5.2 shows below without `test`.
  EXPECT_EQ(installed_features("5.1"), (Strings{"core", "test"}));
  // No list is kept for `mine`, so the one for version 5.2 is still found after the rename. Once
  // the entry is called `special`, the list under its name wins over the one for its version.
  ASSERT_OK(rename_orvik_version("5.2", "mine", file));
  EXPECT_EQ(installed_features("mine"), (Strings{"core", "docs"}));
  ASSERT_OK(rename_orvik_version("mine", "special", file));
  EXPECT_EQ(installed_features("special"), (Strings{"core", "gui"}));
}

TEST_F(Inspection, SaysWhichFileIsMissingOrFaulty) {
  // Each step supplies what the one before it lacked, so the next fault is reached. The empty
  // identifier is reported although the file is missing too, so it is checked first.
  EXPECT_THAT(error_of(list_installation_tools({}, false, file)), StartsWith("no identifier provided"));
  EXPECT_THAT(error_of(list_installation_tools("a", false, file)), EndsWith(" while opening " + file.text()));
  record({entry("a", "5.1")});
  EXPECT_THAT(error_of(list_installation_tools("a", false, file)), StartsWith("tools.json not found at "));
  scratch.write("a/qev-orvik/tools/requirements.json", "{");
  EXPECT_THAT(error_of(list_installation_features("a", file)),
              StartsWith("Failed to read requirements.json: JSON parsing error: "));
}

}  // namespace
}  // namespace qob::test
