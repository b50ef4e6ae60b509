#include "registry/repair.hpp"

#include "fixture.hpp"
#include "host/files.hpp"
#include "registry/installed_versions.hpp"
#include "registry/stored_settings.hpp"
#include "settings/debug_form.hpp"

namespace qob::test {
namespace {

class Repair : public RegistryTest {
 protected:
  Path checkout = scratch / "base/5.2/qev-orvik";
};

TEST_F(Repair, RunsTheOneVersionThatMadeTheEntryInItsOwnFolders) {
  settings.config_file_save_path = "saved.toml";
  settings.non_interactive = false;
  settings.repo_stub = "me/fork";
  ASSERT_OK(save_installations_file(settings));
  ASSERT_OK(rename_orvik_version("5.2", "mine", file));
  scratch.write("base/5.2/qev-orvik/tools/tools.json", kEmptyCatalogue);

  Settings expected = settings;
  expected.path = checkout;
  expected.tool_download_folder_name = (scratch / "base/5.2/dist").text();
  expected.tool_install_folder_name = (scratch / "base/5.2/tools").text();
  expected.orvik_versions = {"5.2"};
  expected.config_file = file;
  expected.config_file_save_path.reset();
  expected.non_interactive = true;
  expected.install_all_prerequisites = true;
  expected.version_name = "mine";
  expected.pending_installation_ids = {{"mine", recorded().orvik_installed.at(1).id}};
  const Settings repair = prepare_installation_fix(checkout / ".." / "qev-orvik", file).value();
  EXPECT_EQ(debug_form(repair), debug_form(expected));
  EXPECT_EQ(listing(), "5.1:finished* mine:being_repaired");

  ASSERT_OK(save_installations_file(repair));
  EXPECT_EQ(listing(), "5.1:finished* mine:finished");
  ASSERT_OK(rename_path(checkout, scratch / "gone"));
  EXPECT_EQ(stored_version_of(recorded().orvik_installed.at(1)), "5.2");
}

TEST_F(Repair, WithoutUsableSettingsGoesByTheEntry) {
  for (const auto& stored : {std::optional<std::string>(), std::optional<std::string>("damaged")}) {
    auto interrupted = entry("base/5.2", "5.2");
    interrupted.installation_config = stored;
    record({interrupted});
    const Settings repair = prepare_installation_fix(checkout, file).value();
    EXPECT_EQ(repair.orvik_versions, Strings{"5.2"});
    EXPECT_EQ(repair.tool_install_folder_name, interrupted.orvik_tools_path);
    EXPECT_EQ(installations_file_of(repair), file);
    EXPECT_EQ(listing(), "5.2:being_repaired");
  }
}

TEST_F(Repair, FetchesIntoTheEntrysDirectoryUnlessSomethingElseIsThere) {
  record({entry("base/5.2", "5.2")});
  const auto destination = [&] { return prepare_installation_fix(checkout, file)->get_version_paths("5.2").value(); };
  EXPECT_EQ(destination().orvik_path, checkout);
  ASSERT_OK(create_directories(checkout));
  EXPECT_EQ(destination().orvik_path, checkout);
  EXPECT_FALSE(destination().using_existing_orvik);
  scratch.write("base/5.2/qev-orvik/my work");
  EXPECT_EQ(destination().orvik_path, checkout / "5.2" / "qev-orvik");
}

TEST_F(Repair, OfAnUnrecordedDirectoryTouchesNoEntry) {
  record({entry("other", "5.2")});
  const Settings repair = prepare_installation_fix(checkout, file).value();
  EXPECT_EQ(repair.path, checkout);
  EXPECT_EQ(repair.version_name, std::nullopt);
  EXPECT_FALSE(repair.pending_installation_ids);
  EXPECT_EQ(listing(), "5.2:finished");
}

TEST_F(Repair, OfANameThatCouldNotBeRepairedMarksNothing) {
  auto second = entry("base/5.2", "v5$x");
  second.id = "b";
  record({entry("base/5.2", "first"), second}, "base/5.2");
  EXPECT_EQ(
      error_of(prepare_installation_fix(checkout, file)),
      R"(Invalid version name: v5$x: "$" (U+0024) is not allowed: a shell, a script or Windows would read it as syntax. )"
      "Rename it with `qob rename b <new name>` first");
  EXPECT_EQ(listing(), "first:finished* v5$x:finished");
}

TEST_F(Repair, LeavesOneEntryWhereThereWereTwo) {
  auto second = entry("base/5.2", "second");
  second.id = "b";
  record({entry("base/5.2", "first"), second}, "base/5.2");
  const Settings repair = prepare_installation_fix(checkout, file).value();
  EXPECT_EQ(listing(), "first:being_repaired* second:being_repaired");
  ASSERT_OK(save_installations_file(repair));
  EXPECT_EQ(listing(), "second:finished*");
}

}  // namespace
}  // namespace qob::test
