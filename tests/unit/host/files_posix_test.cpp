/*
 * Makes real links, pipes and permission bits in scratch folders, runs the host layer's removals,
 * replacements, copies and reads on them, and checks what is left afterwards. The folder tests
 * point HOME and the XDG variables into the scratch folder, so that a lookup lands there and not
 * in the user's own files. The draft test instead fixes the order of two competing runs: a hook
 * deletes the draft just before the open that would claim it.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "call_hooks_posix.hpp"
#include "host/claims/directory_claim.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/temporary.hpp"
#include "host/trees.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(PosixFiles, ARemovalNeverPassesThroughALink) {
  const test::Scratch scratch;
  scratch.write("outside/file", "kept");
  scratch.write("tree/read-only/file");
  EXPECT_OK(set_mode(scratch / "outside", 0500));
  // A folder with mode 0500 does not let an ordinary user delete its entries, so the removal has
  // to add the write bit here. The folder outside has the same mode: a removal that followed a
  // link and did the same there would show in the last check.
  EXPECT_OK(set_mode(scratch / "tree/read-only", 0500));
  EXPECT_OK(create_link("../outside", scratch / "tree/link"));
  EXPECT_OK(create_link("outside", scratch / "link"));
  EXPECT_OK(create_link("nowhere", scratch / "dangling"));

  // With a slash at its end, a link's name is resolved by the system to the folder behind it, yet
  // the link itself has to go.
  for (const char* name : {"tree", "link/", "dangling"}) {
    EXPECT_OK(remove_directory(scratch.path() / name));
  }
  EXPECT_EQ(list_directory(scratch.path())->size(), 1);
  EXPECT_EQ(scratch.read("outside/file"), "kept");
  EXPECT_EQ(file_status(scratch / "outside")->mode, 0500);
}

TEST(PosixFiles, AReplacementKeepsTheLinkAndTheMode) {
  const test::Scratch scratch;
  // The link dangles at first, so the first replacement has to create target through it.
  EXPECT_OK(create_link("target", scratch / "link"));
  EXPECT_OK(replace_file(scratch / "link", "first"));
  // The group's write bit is one that a usual umask takes from a new file, so 0660 survives only
  // if the mode is carried over on purpose.
  EXPECT_OK(set_mode(scratch / "target", 0660));
  EXPECT_OK(replace_file(scratch / "link", "second"));
  EXPECT_EQ(scratch.read("target"), "second");
  EXPECT_EQ(file_status(scratch / "target")->mode, 0660);

  EXPECT_OK(create_link("loop", scratch / "loop"));
  EXPECT_FALSE(replace_file(scratch / "loop", ""));
}

TEST(PosixFiles, ACopyKeepsTheModeAndDoesNotWriteThroughALink) {
  const test::Scratch scratch;
  EXPECT_OK(set_mode(scratch.write("program", "new"), 0775));
  EXPECT_OK(create_link(scratch.write("victim", "kept").text(), scratch / "to"));
  EXPECT_OK(copy_file(scratch / "program", scratch / "to"));
  // One comparison covers both files. A write through the link would give "newnew".
  EXPECT_EQ(scratch.read("to") + scratch.read("victim"), "newkept");
  EXPECT_EQ(link_status(scratch / "to")->mode, 0775);
}

TEST(PosixFiles, OnlyARegularFileIsReadWhole) {
  const test::Scratch scratch;
  // A plain open of a pipe for reading waits for a writer, and none comes here: a read that did
  // not look first would hang.
  ASSERT_EQ(::mkfifo((scratch / "pipe").text().c_str(), 0600), 0);
  EXPECT_OK(create_link("/dev/zero", scratch / "device"));
  scratch.write("folder/file");
  EXPECT_OK(create_link("folder/file", scratch / "link"));

  const std::pair<const char*, const char*> cases[] = {
      {"pipe", "Not a regular file but a pipe"},
      {"device", "Not a regular file but a device"},
      {"folder", "Not a regular file but a directory"},
  };
  for (const auto& [name, message] : cases) {
    EXPECT_EQ(test::error_of(read_file(scratch / name)), fmt::format("{} while opening {}", message, scratch / name));
  }
  EXPECT_OK(read_file(scratch / "link"));
}

TEST(PosixFiles, ATemporaryDirectoryIsPrivate) {
  EXPECT_EQ(file_status(TemporaryDirectory::create()->path())->mode, 0700);
}

// A draft is there a moment before it is claimed, and another run's sweep may take it for one that a killed run left
// in that moment: the draft is made again.
TEST(PosixFiles, ADraftThatASweepTookBeforeItsClaimIsMadeAgain) {
  const test::Scratch scratch;
  Path draft;
  // Picks out the open that claims a draft: a hidden name directly in the scratch folder, opened
  // for reading without O_CREAT, which would be its making, and without O_DIRECTORY, which would
  // be a listing. It also notes the path for the sweep to check.
  const auto is_draft = [&](std::string_view path, int flags) {
    const Path opened{std::string(path)};
    std::string name = opened.name();
    if (name.ends_with(kDirectoryDraftSuffix)) {
      name.resize(name.size() - kDirectoryDraftSuffix.size());
    }
    const bool claimed_next = opened.parent() == scratch.path() && is_hidden_name(name) && (flags & O_CREAT) == 0 &&
                              (flags & O_ACCMODE) == O_RDONLY && (flags & O_DIRECTORY) == 0;
    draft = claimed_next ? opened : draft;
    return claimed_next;
  };
  const auto sweep = [&](void (*remove_abandoned)(const Path&)) {
    // The function pointer is copied because the parameter is gone once sweep returns, while the
    // rest refers to the test's own variables.
    return [&, remove_abandoned] {
      remove_abandoned(scratch.path());
      EXPECT_FALSE(exists(draft));
    };
  };
  // Its claim opens the draft first.
  test::before_next_open(is_draft, sweep(remove_abandoned_drafts));
  EXPECT_OK(replace_file(scratch / "file", "written"));
  // If no open had matched, the replacement would have succeeded undisturbed and the test would
  // have shown nothing.
  EXPECT_TRUE(test::hooks_ran());
  EXPECT_EQ(scratch.read("file"), "written");

  test::before_next_open(is_draft, sweep(remove_abandoned_directories));
  const auto staging = TemporaryDirectory::beside(scratch / "tool");
  EXPECT_TRUE(test::hooks_ran());
  // The hooks refer to variables of this test, so they go before the assertion below, which may
  // leave it early.
  test::drop_hooks();
  ASSERT_OK(staging);
  EXPECT_TRUE(is_directory(staging->path()));
  EXPECT_EQ(list_directory(scratch.path())->size(), 2);
}

TEST(PosixFolders, TheLogFolderIsMadeOnDemandOrAbsent) {
  const test::Scratch scratch;
  const test::ScopedVariable home("HOME", scratch.path().text());
  // A relative path does not count here, so the folder falls back to .local/share in HOME.
  const test::ScopedVariable relative("XDG_DATA_HOME", "relative");
  EXPECT_EQ(get_log_directory(), scratch / ".local/share/qob/logs");
  EXPECT_TRUE(is_directory(scratch / ".local/share/qob/logs"));

  const test::ScopedVariable unusable("XDG_DATA_HOME", scratch.write("file").text());
  EXPECT_EQ(get_log_directory(), std::nullopt);
}

TEST(PosixFolders, TheDesktopIsTheOneThatTheUserHasChosen) {
  const test::Scratch scratch;
  const test::ScopedVariable home("HOME", scratch.path().text());
  const test::ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(desktop_directory(), std::nullopt);
  scratch.write("Desktop/x");
  EXPECT_EQ(desktop_directory(), scratch / "Desktop");

  scratch.write("桌面/x");
  // The line behind the # must not count, and $HOME has to be filled in.
  scratch.write(".config/user-dirs.dirs", "# XDG_DESKTOP_DIR=\"/\"\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  EXPECT_EQ(desktop_directory(), scratch / "桌面");
  // The home folder itself is how user-dirs.dirs says that there is no desktop. The Desktop folder
  // that still exists is no substitute then.
  scratch.write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n");
  EXPECT_EQ(desktop_directory(), std::nullopt);
}

}  // namespace
}  // namespace qob
