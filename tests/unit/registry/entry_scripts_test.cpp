/*
 * Renames an entry from `old` to `new` and checks which activation scripts the removal deletes and
 * which it leaves. Each case writes full sets of scripts under both names, each naming a checkout,
 * then hands the removal the entry before and after the change. What counts is the script path
 * recorded in the former entry and the checkout that the scripts hold.
 */
#include "registry/entry_scripts.hpp"

#include "activation/script_names.hpp"
#include "fixture.hpp"
#include "host/files.hpp"

namespace qob::test {
namespace {

class FormerNameScripts : public RegistryTest {
 protected:
  /// Scripts of the name that name the checkout `holding`.
  void write_scripts(const std::string& name, const std::string& holding) const {
    for (const auto& script : all_script_names(name)) {
      scratch.write("scripts/" + script, holding);
    }
  }

  [[nodiscard]] std::size_t scripts_of(const std::string& name) const {
    return std::ranges::count_if(all_script_names(name), [&](auto& one) { return exists(scratch / "scripts" / one); });
  }

  [[nodiscard]] std::string script_of(const std::string& name) const {
    return (scratch / "scripts" / activation_script_name(name)).text();
  }

  // As an expected value this means that nothing was removed, while 0 means that the whole set
  // went.
  const std::size_t all_scripts = all_script_names("").size();
};

TEST_F(FormerNameScripts, GoOnlyWhenTheyAreThisInstallationsAndNotThoseJustWritten) {
  struct Case {
    const char* what;
    std::string former_script;
    std::string former_holds;
    std::size_t former_left;
  };
  const std::string own = entry("a", "").path;
  const std::string other = entry("b", "").path;
  // In the last two cases the scripts of `old` hold this checkout and still stay, because the
  // recorded path does not lead to them. The third path differs from the present script only as
  // text: `scripts/../scripts` is the same folder, so comparing strings would delete the scripts
  // just written.
  const std::vector<Case> cases = {
      {"its own", script_of("old"), own, 0},
      {"those of another that took the name", script_of("old"), other, all_scripts},
      {"the present ones, spelled otherwise", (scratch / "scripts/../scripts" / activation_script_name("new")).text(),
       own, all_scripts},
      {"one whose name says nothing", (scratch / "scripts/activate.sh").text(), own, all_scripts},
  };
  for (const auto& [what, former_script, former_holds, former_left] : cases) {
    // The first case deletes scripts, so each round has to write them anew.
    write_scripts("old", former_holds);
    write_scripts("new", own);
    scratch.write("scripts/activate.sh", own);
    auto before = entry("a", "old");
    before.activation_script = former_script;
    auto repaired = entry("a", "new");
    repaired.activation_script = script_of("new");

    // Entry `b` is also named `old` in each case. That alone does not save the scripts: in the
    // first case they hold the checkout of `a` and go.
    remove_scripts_of_former_name(before, repaired, {entry("b", "old")});

    EXPECT_EQ(scripts_of("old"), former_left) << what;
    EXPECT_EQ(scripts_of("new"), all_scripts) << what;
    EXPECT_TRUE(exists(scratch / "scripts/activate.sh")) << what;
  }
}

}  // namespace
}  // namespace qob::test
