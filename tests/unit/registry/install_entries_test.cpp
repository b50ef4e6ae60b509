/*
 * Follows entries through a run that installs versions. Writing pending entries records the wanted
 * versions as in progress and puts their ids into the settings; saving with the same settings then
 * completes those entries, apart from the versions passed as unfinished. When the pending object
 * is destroyed, it withdraws the entries whose places hold nothing and puts back what they had
 * replaced. The tests therefore hold it in a variable, and use an inner scope where the end of the
 * run is what they check.
 */
#include "fixture.hpp"
#include "git/git_executable.hpp"
#include "host/files.hpp"
#include "registry/stored_settings.hpp"
#include "support/captured_log.hpp"

namespace qob::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

using InstallEntries = RegistryTest;

// Shares its name with the class under test, so the tests have to write `qob::PendingEntries` for
// the latter.
class PendingEntries : public RegistryTest {
 protected:
  void SetUp() override {
    if (!find_git_executable()) {
      // Without git the write has to return an error, and that is checked before the skip.
      // Skipping in SetUp keeps the test body from running.
      ASSERT_THAT(error_of(qob::PendingEntries::write(settings)), StartsWith("Failed to get git path: "));
      GTEST_SKIP() << "Pending entries need git.";
    }
  }
};

TEST_F(InstallEntries, ANewFileClaimsNoInstallation) {
  // Settings that name just the folder succeed without creating the file. The full settings create
  // it, but with no entries, although they want two versions.
  ASSERT_OK(ensure_installations_file({.qev_orvik_json_path = settings.qev_orvik_json_path}));
  EXPECT_FALSE(exists(file));
  ASSERT_OK(ensure_installations_file(settings));
  EXPECT_EQ(listing(), "");
}

TEST_F(InstallEntries, ANewEntryTakesThePlaceAndSelectionOfOneWithItsPath) {
  // The id "base/5.2" puts this entry at the checkout where the settings install 5.2. The save
  // replaces it, and the selection moves on to the id of the new entry.
  record({entry("base/5.2", "replaced"), entry("other", "kept")}, "base/5.2");
  ASSERT_OK(save_installations_file(settings));
  EXPECT_EQ(listing(), "kept:finished 5.1:finished 5.2:finished*");
  const std::string id = recorded().orvik_selected_id;
  EXPECT_THAT(id, StartsWith("qev-orvik-"));
  // The prefix has 10 characters, which leaves 32 for the rest of the id.
  EXPECT_EQ(id.size(), 42U);
}

TEST_F(InstallEntries, ASelectionOfNothingCountsAsNone) {
  // No entry has this id. The save treats that like an empty selection and selects the first
  // version it finished.
  record({}, "gone");
  ASSERT_OK(save_installations_file(settings));
  EXPECT_EQ(listing(), "5.1:finished* 5.2:finished");
}

TEST_F(InstallEntries, EachDamagedFileIsKeptUnderANameOfItsOwn) {
  const CapturedLog log;
  // The first text is JSON without the needed fields, the second is no JSON at all. Both are moved
  // aside, and the second backup gets a number because the first already has the plain name.
  for (const char* damaged : {"{}", "{,}"}) {
    scratch.write("registry/qob_orvik.json", damaged);
    ASSERT_OK(save_installations_file(settings));
  }
  EXPECT_EQ(scratch.read("registry/qob_orvik.json.bak") + scratch.read("registry/qob_orvik.json.1.bak"), "{}{,}");
  EXPECT_THAT(log.text(), HasSubstr("the old file is kept as " + (scratch / "registry/qob_orvik.json.1.bak").text() +
                                    ", because it cannot be read: "));
  EXPECT_EQ(listing(), "5.1:finished* 5.2:finished");
}

TEST_F(InstallEntries, WhatIsRecordedHoldsInAnyWorkingDirectory) {
  // A relative path, a relative archive and a path from the home folder would each mean something
  // else to a later command run from another directory or by another user, so they are made
  // absolute before they are recorded.
  settings.path = "relative";
  settings.use_local_archive = "archive.zst";
  settings.activation_script_path_override = "~/scripts";
  ASSERT_OK(save_installations_file(settings));
  const OrvikInstallation installation = recorded().orvik_installed.at(0);
  const Settings stored = stored_settings_of(installation).value();
  for (const Path& path : {*stored.path, *stored.use_local_archive, Path(*stored.activation_script_path_override),
                           Path(*installation.activation_script)}) {
    EXPECT_TRUE(path.is_absolute()) << path.text();
  }
}

TEST_F(InstallEntries, OneFaultyVersionWritesNothing) {
  // 5.1 is valid, yet it is not recorded either: one bad name refuses the whole save before the
  // file is created.
  settings.orvik_versions = {"5.1", ".."};
  EXPECT_EQ(error_of(save_installations_file(settings)),
            R"(Invalid version name: ..: no part between "/" may be empty, "." or "..")");
  EXPECT_FALSE(exists(file));
}

TEST_F(PendingEntries, AreCompletedWhereTheRunReallyInstalled) {
  // Lies at "moved/5.1", not at "base/5.1", so the pending entries leave it alone until the save
  // brings a new entry to its place.
  record({entry("moved/5.1", "overwritten")});
  const auto pending = qob::PendingEntries::write(settings);
  ASSERT_OK(pending);
  EXPECT_EQ(listing(), "overwritten:finished 5.1:in_progress 5.2:in_progress");

  // The run ends up installing elsewhere than it announced. The save finds its entries by the
  // pending ids, so they move to the new paths, and no second pair is added.
  settings.path = scratch / "moved";
  ASSERT_OK(save_installations_file(settings));
  EXPECT_EQ(listing(), "5.1:finished* 5.2:finished");
  const OrvikInstallation completed = recorded().orvik_installed.at(1);
  const VersionPaths paths = settings.get_version_paths("5.2").value();
  EXPECT_EQ(completed.id, settings.pending_installation_ids->at("5.2"));
  EXPECT_EQ(completed.path, (scratch / "moved/5.2/qev-orvik").text());
  EXPECT_EQ(completed.orvik_tools_path, (scratch / "moved/5.2/tools").text());
  EXPECT_EQ(completed.activation_script, paths.activation_script.text());
  EXPECT_EQ(completed.python, paths.python_path.text());
  EXPECT_EQ(stored_version_of(completed), "5.2");
}

TEST_F(PendingEntries, StayWhenUnfinishedAndGoWhenNoLongerWanted) {
  settings.orvik_versions = {"5.0", "5.1", "5.2"};
  const auto pending = qob::PendingEntries::write(settings);
  ASSERT_OK(pending);
  settings.orvik_versions = {"5.1", "5.2", "5.3"};
  // 5.0 was pending but is no longer wanted and goes, 5.1 is passed as unfinished and stays in
  // progress, and 5.3 is added although it was never pending. The selection falls on 5.2, the
  // first that is finished.
  ASSERT_OK(save_installations_file(settings, {"5.1"}));
  EXPECT_EQ(listing(), "5.1:in_progress 5.2:finished* 5.3:finished");
}

TEST_F(PendingEntries, ThatARemovalTookMeanwhileStayTakenAndFailTheSave) {
  settings.orvik_versions = {"5.0", "5.1", "5.2"};
  const auto pending = qob::PendingEntries::write(settings);
  ASSERT_OK(pending);
  // Plays another run that removed 5.0 altogether and left 5.1 broken while this one was
  // installing.
  OrvikConfig config = recorded();
  config.orvik_installed.erase(config.orvik_installed.begin());
  config.orvik_installed.front().status = InstallationStatus::Broken;
  record(config.orvik_installed);

  // The save fails for the entry that vanished, but 5.2 is completed all the same. The broken
  // status of 5.1 is not overwritten with a finished one.
  EXPECT_EQ(error_of(save_installations_file(settings)),
            fmt::format("another run of qob removed 5.0 at {} while this one installed it; install it again if it is "
                        "still wanted",
                        scratch / "base/5.0/qev-orvik"));
  EXPECT_EQ(listing(), "5.1:broken 5.2:finished*");
}

// A run ends, however it ends, without the entries of the versions at whose places it made nothing.
TEST_F(PendingEntries, OfVersionsThatMadeNothingGoAndGiveBackWhatTheyReplaced) {
  settings.orvik_versions = {"5.0", "5.1", "5.2", "5.3"};
  record({entry("base/5.0", "kept"), entry("base/5.1", "replaced"), entry("other", "other")}, "base/5.1");
  scratch.write("base/5.3/qev-orvik/file");
  {
    const auto pending = qob::PendingEntries::write(settings);
    ASSERT_OK(pending);
    // The pending entries take the places of `kept` and `replaced`, and the selection of the
    // latter passes to the pending 5.1.
    EXPECT_EQ(listing(), "other:finished 5.0:in_progress 5.1:in_progress* 5.2:in_progress 5.3:in_progress");
    // 5.0 finishes; 5.1 fails before its checkout; 5.2 made its checkout; 5.3 worked where a folder was.
    ASSERT_OK(save_installations_file(settings, {"5.1", "5.2", "5.3"}));
    for (const char* name : {"5.1", "5.2", "5.3"}) {
      // Called before the file for 5.2 is written and after the one for 5.3, so the first place is
      // still empty when its work begins and the second is not.
      pending->begin_at_place(name);
    }
    scratch.write("base/5.2/qev-orvik/file");
  }
  // `replaced` comes back with its selection because 5.1 left nothing at its place. `kept` does
  // not, since 5.0 finished, and the other two stay because their folders hold files.
  EXPECT_EQ(listing(), "other:finished 5.0:finished replaced:finished* 5.2:in_progress 5.3:in_progress");
}

// Also where the run had begun to put its checkout there, and was ended before it moved into place.
TEST_F(PendingEntries, ThatMadeNothingTakeTheEmptyFoldersOfTheirPlacesAlong) {
  scratch.write("base/5.2/notes");
  {
    const auto pending = qob::PendingEntries::write(settings);
    ASSERT_OK(pending);
    // Work is announced for 5.1 but not for 5.2, and the empty checkout folders of both are
    // cleared away. The parent folder goes too if that leaves it empty, which `notes` prevents for
    // 5.2.
    pending->begin_at_place("5.1");
    ASSERT_OK(ensure_path(scratch / "base/5.1/qev-orvik"));
    ASSERT_OK(ensure_path(scratch / "base/5.2/qev-orvik"));
  }
  EXPECT_EQ(listing(), "");
  EXPECT_FALSE(exists(scratch / "base/5.1"));
  EXPECT_FALSE(exists(scratch / "base/5.2/qev-orvik"));
  EXPECT_EQ(scratch.read("base/5.2/notes"), "");
}

// One run writes its entry where the place is still to be asked; another takes the place over.
TEST_F(PendingEntries, NeverGiveBackTheEntryThatAnotherLiveRunWrote) {
  OrvikInstallation left = entry("base/5.2", "left");
  left.status = InstallationStatus::InProgress;
  record({left});
  Settings first = settings;
  first.orvik_versions = {"5.1"};
  // Kept in an optional so that `reset` can end this run while the other one is still alive.
  std::optional<Result<qob::PendingEntries>> waiting = qob::PendingEntries::write(first);
  ASSERT_OK(*waiting);
  {
    const auto taking_over = qob::PendingEntries::write(settings);
    ASSERT_OK(taking_over);
    EXPECT_EQ(listing(), "5.1:in_progress 5.2:in_progress");
    // The other run has taken over the place of 5.1, so the end of this one must not withdraw an
    // entry that is no longer its own.
    waiting.reset();
    EXPECT_EQ(listing(), "5.1:in_progress 5.2:in_progress");
  }
  // What a run that ended long ago left is given back.
  EXPECT_EQ(listing(), "left:in_progress");
}

}  // namespace
}  // namespace qob::test
