/*
 * Checks how directories enter the process's PATH, how programs are found there or in a tools
 * folder, and how a directory is written into a PowerShell script. The fixture starts each of its
 * tests with PATH unset, so the entries a test reads back are those it added itself.
 */
#include "host/user_path.hpp"

#include "host/powershell.hpp"
#include "host/search_path.hpp"
#include "processes/child.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using testing::HasSubstr;

class SearchPath : public testing::Test {
 protected:
  /// On Windows, a PowerShell that cannot start keeps the tests away from the user's real PATH.
  SearchPath() { scratch.write("PowerShell/7/pwsh.exe"); }

  static std::vector<Path> entries() {
    const auto pieces = split(environment_variable("PATH").value(), path_separator());
    return {pieces.begin(), pieces.end()};
  }

  // Declared before `programs`, which takes its path from it.
  test::Scratch scratch;
  test::ScopedVariable programs{"ProgramFiles", scratch.path().text()};
  test::ScopedVariable path{"PATH", std::nullopt};
};

TEST_F(SearchPath, OnlyAWholeEntryCountsAsPresent) {
  add_paths_to_path("tools/git");
  add_paths_to_path("");
  // PATH is `tools/git` at this point. `tools` must not count as present because of it, so this
  // call appends `tools` and `more`; afterwards `tools` changes nothing and `tool` goes to the
  // front.
  add_paths_to_path(join(Strings{"tools", "tools/git", "more"}, path_separator()));
  (void)add_to_path("tools");
  (void)add_to_path("tool");
  EXPECT_THAT(entries(), testing::ElementsAre("tool", "tools/git", "tools", "more"));

  // For Windows, case, the kind of slash and a slash at the end make no difference. Case is folded
  // for ASCII letters only, as the `É` below shows.
  EXPECT_TRUE(lists_directory(R"(C:\B;C:\A\)", R"(c:\a/)", Host::Windows));
  EXPECT_FALSE(lists_directory(R"(C:\É)", R"(C:\é)", Host::Windows));
  EXPECT_FALSE(lists_directory("/b:/A", "/a", Host::Linux));
}

TEST_F(SearchPath, GitAndPythonGoFirstAndLeaveNoEmptyEntry) {
  // Only `full` has a `Scripts` folder, so it gives two entries and `bare` just one. What is added
  // last stands first.
  scratch.write("full/Scripts/pip.exe");
  add_git_to_path("git");
  add_python_to_path(scratch / "bare");
  add_python_to_path(scratch / "full");
  EXPECT_THAT(entries(),
              testing::ElementsAre(scratch / "full/Scripts", scratch / "full", scratch / "bare", "git/cmd", "git/bin"));
}

TEST_F(SearchPath, OnlyWhatCanBeStartedIsAProgram) {
  const Path first = test::copy_child_to(scratch / "a" / test::program_file("git"));
  const Path second = test::copy_child_to(scratch / "d" / test::program_file("git"));
  // Two decoys: a text file that cannot be started, and a folder that bears the program's name.
  scratch.write("b/git");
  scratch.write("c/" + test::program_file("git") + "/file");
  // Each folder goes to the front, so the search meets `a`, `b`, `c` and `d` in that order. `a` is
  // put there twice but must be found once.
  for (const char* folder : {"d", "a", "c", "b", "a"}) {
    put_first_in_path(scratch / folder);
  }
  EXPECT_THAT(find_programs("git"), testing::ElementsAre(first, second));
}

TEST_F(SearchPath, TheUnpackedPythonWinsOverVirtualEnvironments) {
  const auto found = [&] { return find_python_in_tools_dir(scratch.path()); };
  scratch.write("a/ipython.exe");
  EXPECT_EQ(test::error_of(found()),
            fmt::format("python.exe not found in {}. Python installation may have failed.", scratch.path()));
  scratch.write("a/venv/Scripts/python.exe");
  // `a/venv` comes earlier in the alphabet, yet the Python outside a virtual environment wins; a
  // folder named `python` then wins over `b`.
  scratch.write("b/python.exe");
  EXPECT_EQ(found().value(), scratch / "b");
  scratch.write("python/python.exe");
  EXPECT_EQ(found().value(), scratch / "python");
}

TEST_F(SearchPath, GitMustLieInASubdirectory) {
  scratch.write("git/cmd/git.exe");
  EXPECT_EQ(find_git_in_tools_dir(scratch.path()).value(), scratch / "git/cmd");
  // The copy in `git/cmd` is still there, but one directly in the tools folder makes the search
  // fail.
  scratch.write("git.exe");
  EXPECT_THAT(test::error_of(find_git_in_tools_dir(scratch.path())),
              testing::StartsWith(fmt::format("git.exe found directly in tools_dir ({}), expected", scratch.path())));
}

TEST(PowerShell, ADirectoryEntersAScriptAsPlainData) {
  // PowerShell also accepts the typographic quote as the end of a single-quoted string, so both
  // kinds are doubled. The `{{new_dir}}` must come through as text and not be filled in as a
  // placeholder.
  const std::string directory = R"(C:\a$(calc)`"'’{{new_dir}})";
  const std::string escaped = R"(C:\a$(calc)`"''’’{{new_dir}})";
  const std::string file = powershell_script_file("script", directory);
  // The byte order mark makes Windows PowerShell read the file as UTF-8 rather than in the
  // system's code page.
  EXPECT_THAT(file, testing::StartsWith("\uFEFF$ProgressPreference = 'SilentlyContinue'\r\n"));
  EXPECT_THAT(file, testing::EndsWith("-bor 3072\r\n$env:PATH = '" + escaped + ";' + $env:PATH\r\nscript"));
  EXPECT_THAT(user_path_script(directory), HasSubstr("\r\n$NewDir = '" + escaped + "'\r\n"));
}

}  // namespace
}  // namespace qob
