/*
 * Checks copying, removal and name searches on small trees built in a scratch folder. Copies and
 * removals are judged by the files, errors and log text they leave, the searches by the paths they
 * return and their order.
 */
#include "host/trees.hpp"

#include "host/files.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using Paths = std::vector<Path>;

TEST(Trees, ACopyMergesIntoWhatIsThere) {
  const test::Scratch scratch;
  scratch.write("from/a/b/file", "new");
  scratch.write("to/a/kept", "kept");
  EXPECT_OK(copy_with_default_retry(scratch / "from", scratch / "to"));
  EXPECT_EQ(scratch.read("to/a/b/file") + scratch.read("to/a/kept"), "newkept");
  EXPECT_EQ(copy_with_default_retry(scratch / "missing", scratch / "to").error().kind, ErrorKind::NotFound);
}

TEST(Trees, ACopyThatCannotWorkIsNotTriedAgain) {
  const test::Scratch scratch;
  const Path source = scratch.write("from/a/file");
  // A plain file stands where the copy needs a folder. Another try cannot change that, so the
  // message must speak of a single attempt.
  scratch.write("to/a");
  EXPECT_THAT(test::error_of(copy_with_default_retry(scratch / "from", scratch / "to")),
              testing::StartsWith(fmt::format("Failed to copy {} to {} after 1 attempts: ", debug_text(source.text()),
                                              debug_text((scratch / "to/a/file").text()))));
}

TEST(Trees, RemovingWhatIsMissingOnlyWarns) {
  const test::Scratch scratch;
  const test::CapturedLog log;
  // A plain file is removed too, without a warning. The second call then finds nothing at that
  // path, warns, and still succeeds.
  EXPECT_OK(remove_directory(scratch.write("file")));
  EXPECT_EQ(log.text(), "");
  EXPECT_OK(remove_directory(scratch / "file"));
  EXPECT_THAT(log.text(),
              testing::HasSubstr(fmt::format("WARN - Directory {} does not exist, didn't remove", scratch / "file")));
}

TEST(Trees, ASearchMatchesWholeNamesTheShallowestFirst) {
  const test::Scratch scratch;
  // `xgit.exe` and `git.exe.bak` merely contain the wanted name, and `z/git` lacks the extension.
  for (const char* file : {"a/a/git.exe", "b/git.exe", "a/xgit.exe", ".c/GIT.EXE", "git.exe.bak", "z/git"}) {
    scratch.write(file);
  }
  // Case is ignored, and depth goes before the alphabet: `a/a/git.exe` comes last although `a`
  // sorts before `b`.
  EXPECT_EQ(find_files_by_name(scratch.path(), "git", ".exe"),
            (Paths{scratch / ".c/GIT.EXE", scratch / "b/git.exe", scratch / "a/a/git.exe"}));
  EXPECT_EQ(find_files_by_name(scratch.path(), "git", ""), Paths{scratch / "z/git"});
  EXPECT_EQ(find_files_by_name(scratch / "missing", "git", ""), Paths{});
}

TEST(Trees, ADirectorySearchKeepsOnlyTheOutermost) {
  const test::Scratch scratch;
  for (const char* file : {"a/Scripts/scripts/x", "MyScripts/x", "b/scripts"}) {
    scratch.write(file);
  }
  // The inner `scripts` lies below a match already kept, `MyScripts` is not the whole name, and
  // `b/scripts` is a file.
  EXPECT_EQ(find_existing_paths(scratch.path(), "scripts"), Paths{scratch / "a/Scripts"});
  // `a` drops `a/b` and `a/d` whatever their order, and the second `c` goes. `cd` stays, since it
  // shares letters with `c` but does not lie below it.
  EXPECT_EQ(keep_outermost_paths({"a/b", "c", "a", "a/d", "c", "cd"}), (Paths{"c", "a", "cd"}));
}

}  // namespace
}  // namespace qob
