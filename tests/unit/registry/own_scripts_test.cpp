#include "registry/own_scripts.hpp"

#include <functional>

#include "activation/scripts.hpp"
#include "activation/variables.hpp"
#include "catalogue/version_names.hpp"
#include "fixture.hpp"
#include "host/files.hpp"

namespace qob::test {
namespace {

class OwnScripts : public RegistryTest {
 protected:
  /// The entry `id` of `name`, recording the scripts `scripts_name` when it is given.
  [[nodiscard]] OrvikInstallation with_scripts(const std::string& id, const std::string& name,
                                               const std::optional<std::string>& scripts_name) const {
    OrvikInstallation installation = entry(id, name);
    if (scripts_name) {
      installation.activation_script = (directory / activation_script_name(*scripts_name)).text();
    }
    return installation;
  }

  [[nodiscard]] std::string for_place(const std::string& id, const Installations& entries) const {
    return scripts_name_for("5.1", checkout(id), directory, entries);
  }

  [[nodiscard]] Path checkout(const std::string& id) const { return scratch / (id + "/qev-orvik"); }

  Path directory = scratch / "scripts";
};

TEST_F(OwnScripts, TheFirstOfANameHasItsScriptsAndEveryOtherPlaceItsOwnForGood) {
  const auto mine = for_place("mine", {with_scripts("first", "5.1", "5.1")});
  ASSERT_TRUE(scripts_mark(mine)) << mine;
  EXPECT_TRUE(is_scripts_name_of(mine, "5.1")) << mine;
  EXPECT_NE(mine, for_place("third", {with_scripts("first", "5.1", "5.1")})) << "each place has its own";

  struct Case {
    std::string_view what;
    Installations entries;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"alone", {}, "5.1"},
      {"beside another name", {with_scripts("first", "5.2", "5.2")}, "5.1"},
      {"where another records none, as an older release left it", {with_scripts("first", "5.1", std::nullopt)}, mine},
      {"where a renamed one still records them", {with_scripts("first", "solo", "5.1")}, mine},
      {"its own, once the first has gone", {with_scripts("mine", "5.1", mine)}, mine},
      {"the name's again after a rename", {with_scripts("mine", "5.1", "solo")}, "5.1"},
      {"its own, where what it records another records too",
       {with_scripts("first", "5.1", "5.1"), with_scripts("mine", "5.1", "5.1")},
       mine},
  };
  for (const auto& [what, entries, expected] : cases) {
    EXPECT_EQ(for_place("mine", entries), expected) << what;
  }
  const auto other = for_place("mine", {with_scripts("first", "5.1", "5.1"), with_scripts("third", "5.1", mine)});
  EXPECT_TRUE(scripts_mark(other) && other != mine) << "a mark that another place has: " << other;
}

TEST_F(OwnScripts, TheNamesOnesAreTakenWhileTheFolderHoldsThemForAnotherCheckout) {
  const auto activating = [](const Path& checkout) {
    return render_script(current_host() == Host::Windows ? Script::PowerShellProfile : Script::ShellActivation,
                         {.orvik_path = checkout,
                          .version_name = "5.1",
                          .environment = build_environment_variables("/tools", checkout)});
  };
  struct Case {
    std::string_view what;
    /// Lays out what the scripts folder holds under the name of the activation script.
    std::function<void(const Path&)> lay_out;
    bool taken;
  };
  std::vector<Case> cases = {
      {"by its own checkout's",
       [&](const Path& script) { ASSERT_OK(write_file(script, activating(checkout("mine")))); }, false},
      {"by another checkout's",
       [&](const Path& script) { ASSERT_OK(write_file(script, activating(checkout("other")))); }, true},
      {"by a file that is not qob's", [&](const Path& script) { ASSERT_OK(write_file(script, "echo mine\n")); }, true},
      // Where no script can be written, the writing says so.
      {"by a folder", [&](const Path& script) { ASSERT_OK(create_directory(script)); }, false},
  };
  if (!on_windows()) {
    cases.push_back({"by a link, even to its own",
                     [&](const Path& script) {
                       ASSERT_OK(write_file(script.parent() / "target", activating(checkout("mine"))));
                       ASSERT_OK(create_link("target", script));
                     },
                     true});
  }
  for (std::size_t index = 0; index < cases.size(); ++index) {
    directory = scratch / fmt::format("scripts{}", index);
    ASSERT_OK(create_directories(directory));
    cases[index].lay_out(directory / activation_script_name("5.1"));
    EXPECT_EQ(scripts_mark(for_place("mine", {})).has_value(), cases[index].taken) << cases[index].what;
  }
}

TEST_F(OwnScripts, AreNamedAsNoVersionNameCouldBe) {
  for (const Host host : {Host::Linux, Host::Windows}) {
    const std::string own = own_scripts_name("release/v5.4", "3f2a9c1e");
    EXPECT_FALSE(is_valid_version_name(own, host)) << own;
    EXPECT_TRUE(is_valid_version_name(own.substr(1), host)) << "it holds only what a name may hold";
    EXPECT_FALSE(is_scripts_name_of(own, "release/v5")) << own;
  }
}

}  // namespace
}  // namespace qob::test
