#include "registry/removal.hpp"

#include "activation/script_names.hpp"
#include "base/log.hpp"
#include "fixture.hpp"
#include "host/files.hpp"
#include "registry/installed_versions.hpp"

namespace qob::test {
namespace {

using testing::StartsWith;

class Removal : public RegistryTest {
 protected:
  /// Creates the checkout, and scripts that name it.
  OrvikInstallation install(const std::string& id, const std::string& name) {
    auto installation = entry(id, name);
    scratch.write(id + "/qev-orvik/file");
    for (const auto& script : all_script_names(name)) {
      scratch.write("scripts/" + script, installation.path);
    }
    installation.activation_script = (scratch / "scripts" / activation_script_name(name)).text();
    return installation;
  }

  [[nodiscard]] std::size_t scripts_of(const std::string& name) const {
    return std::ranges::count_if(all_script_names(name), [&](auto& one) { return exists(scratch / "scripts" / one); });
  }

  Result<std::string> remove(const std::string& identifier, Checkout checkout = Checkout::Remove) {
    return remove_single_orvik_version(identifier, checkout, file);
  }

  const std::size_t all_scripts = all_script_names("").size();
  ScopedVariable home{"HOME", (scratch / "users/me").text()};
  ScopedVariable config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(Removal, TakesItsOwnFilesEvenUnderAnothersName) {
  auto renamed = install("a", "5.1");
  renamed.name = "5.2";
  record({renamed, install("b", "5.2")}, "a");
  EXPECT_EQ(error_of(remove(renamed.path)), "Version " + renamed.path + " not installed");

  EXPECT_EQ(remove("a").value(), "Version a removed");
  EXPECT_FALSE(exists(scratch / "a"));
  EXPECT_EQ(scripts_of("5.1"), 0U);
  EXPECT_EQ(scripts_of("5.2"), all_scripts);
  EXPECT_EQ(recorded().orvik_installed.at(0).id, "b");
  EXPECT_EQ(recorded().orvik_selected_id, "");
}

TEST_F(Removal, TakesItsOwnEntryWhenThatIsRenamedMeanwhile) {
  record({install("a", "twin"), entry("b", "twin")});
  // The scripts go after the checkout, and before the entry. A rename by hand, or by a release that knew no claims.
  bool renamed = false;
  const log::Diversion meanwhile([&](log::Level, std::string_view line) {
    if (line.starts_with("Removed activation script") && !std::exchange(renamed, true)) {
      EXPECT_OK(change_installations_file(file, [](OrvikConfig& config) {
        config.orvik_installed.at(0).name = "other";
        return Result<void>();
      }));
    }
  });
  ASSERT_OK(remove("a"));
  EXPECT_EQ(listing(), "twin:finished");
}

TEST_F(Removal, LeavesAKeptCheckoutAndAParentThatHoldsMore) {
  auto unfinished = install("a", "5.1");
  unfinished.status = InstallationStatus::InProgress;
  record({unfinished, install("b", "5.2")});
  scratch.write("b/notes");
  // A kept checkout is one that never finished: one that another run finished meanwhile keeps its entry too.
  EXPECT_THAT(error_of(remove("b", Checkout::Keep)), testing::HasSubstr("finished 5.2 at"));
  ASSERT_OK(remove("a", Checkout::Keep));
  ASSERT_OK(remove("b"));
  EXPECT_TRUE(exists(scratch / "a/qev-orvik/file"));
  EXPECT_TRUE(exists(scratch / "b/notes"));
  EXPECT_FALSE(exists(scratch / "b/qev-orvik"));
  EXPECT_EQ(scripts_of("5.1"), 0U);
  EXPECT_EQ(listing(), "");
}

TEST_F(Removal, SharedScriptsGoOnlyWithTheLastEntryThatRecordsThem) {
  record({install("a", "5.1"), install("b", "5.1"), install("c", "5.1"), install("b/qev-orvik2", "5.1")});
  // Whichever checkout they activate, the last one installed among them: another entry still records them.
  for (const auto* id : {"b", "b/qev-orvik2", "a"}) {
    ASSERT_OK(remove(id));
    EXPECT_EQ(scripts_of("5.1"), all_scripts) << id;
  }
  ASSERT_OK(remove("c"));
  EXPECT_EQ(scripts_of("5.1"), 0U);
}

TEST_F(Removal, LeavesACheckoutThatAnotherEntryUses) {
  auto twin = entry("a", "twin");
  twin.path += "/";
  record({install("a", "5.1"), twin});
  ASSERT_OK(remove("5.1"));
  EXPECT_TRUE(exists(scratch / "a/qev-orvik/file"));
  EXPECT_EQ(listing(), "twin:finished");
}

TEST_F(Removal, RefusesWhatCannotBeAnInstallation) {
  Strings paths = {"relative/qev-orvik"};
  // Only here is the profile folder a scratch one, which a failure of this test may delete.
  if (!on_windows()) {
    scratch.write("users/me/letter");
    ASSERT_OK(create_link("users", scratch / "link"));
    paths.insert(paths.end(), {"~", "~/..", (scratch / "users").text(), (scratch / "link/me").text()});
  }
  auto installation = install("a", "5.1");
  for (const auto& path : paths) {
    installation.path = path;
    record({installation});
    EXPECT_EQ(error_of(remove("a")), "Refusing to remove '" + path + "'");
    EXPECT_EQ(scripts_of("5.1"), all_scripts);
  }
  installation.path = on_windows() ? "C:\\" : "/";
  installation.status = InstallationStatus::InProgress;
  record({installation});
  EXPECT_THAT(error_of(remove("a", Checkout::Keep)), testing::EndsWith("has no parent directory"));
}

TEST_F(Removal, DropsAnEntryThatTheHostCouldNeverHoldAndDeletesNothing) {
  const auto neighbour = scratch.write("base/v5/qev-orvik/file");
  const std::string name = on_windows() ? "CON" : std::string(300, 'a');
  auto installation = entry("a", name);
  installation.path = (scratch / "base" / name / "qev-orvik").text();
  installation.activation_script = (scratch / "scripts" / activation_script_name(name)).text();
  record({installation});
  EXPECT_OK(remove("a"));
  EXPECT_EQ(listing(), "");
  EXPECT_TRUE(exists(neighbour));
}

TEST_F(Removal, NeverEmptiesADirectoryThatIsNamedAsTheScript) {
  auto installation = install("a", "5.1");
  installation.activation_script = scratch.write("documents/letter").parent().text();
  record({installation});
  EXPECT_THAT(error_of(remove("a")), StartsWith("Failed to remove activation script: "));
  EXPECT_TRUE(exists(scratch / "documents/letter"));
  // The checkout has gone before, so the entry that stays no longer counts as whole.
  EXPECT_EQ(listing(), "5.1:broken");
  EXPECT_FALSE(exists(scratch / "a"));
}

TEST_F(Removal, SweepsWhatAKilledRemovalLeftInTheFolder) {
  record({install("a", "5.1"), install("b", "5.2")});
  ASSERT_OK(rename_path(scratch / "a/qev-orvik", scratch / "a" / fresh_hidden_name()));
  scratch.write("b/" + fresh_hidden_name() + "/half/of/a/checkout");
  ASSERT_OK(remove("a"));
  ASSERT_OK(remove("b"));
  EXPECT_FALSE(exists(scratch / "a") || exists(scratch / "b"));
}

TEST_F(Removal, TakesItsOwnShortcut) {
  if (on_windows()) {
    GTEST_SKIP() << "The desktop cannot be moved into the scratch folder.";
  }
  record({install("a", "5.1"), install("b", "5.2")});
  for (const auto& one : recorded().orvik_installed) {
    scratch.write("users/me/Desktop/" + one.id + ".desktop", "[Desktop Entry]\nExec=bash " + *one.activation_script);
  }
  ASSERT_OK(remove("b"));
  EXPECT_TRUE(exists(scratch / "users/me/Desktop/a.desktop"));
  EXPECT_FALSE(exists(scratch / "users/me/Desktop/b.desktop"));
}

}  // namespace
}  // namespace qob::test
