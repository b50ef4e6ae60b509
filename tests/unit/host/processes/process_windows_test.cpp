/*
 * Checks on Windows how batch files get their arguments, which PowerShell is chosen, how a script
 * is handed to it and what happens when PATH cannot be persisted. The fixture points the variables
 * used in the search at a scratch folder, so a test decides which PowerShell exists by writing a
 * file or copying the helper program there.
 */
#include "base/scope_exit.hpp"
#include "child.hpp"
#include "host/powershell.hpp"
#include "host/processes/command_executor.hpp"
#include "host/user_path.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using testing::HasSubstr;

/// Hides the machine's own PowerShell from the places where it is looked for first.
class WindowsProcess : public testing::Test {
 protected:
  // Must stay the first member, as the initialisers below use its path.
  test::Scratch scratch;
  test::ScopedVariable programs{"ProgramFiles", scratch.path().text()};
  test::ScopedVariable old_programs{"ProgramFiles(x86)", (scratch / "x86").text()};
  test::ScopedVariable system_root{"SystemRoot", scratch.path().text()};
  // PowerShell would run `$(calc)` inside a double-quoted string, so this value shows whether PATH
  // is treated as plain text.
  test::ScopedVariable path{"PATH", R"(C:\é$(calc))"};
};

TEST_F(WindowsProcess, AnArgumentOfABatchFileStartsNoCommand) {
  const Path batch = scratch.write("a & b/run.cmd", "@echo %1 %2\r\n");
  // `echo` repeats the quotes it was given: only the second argument has them, and without them
  // `cmd` would run `echo b` as a command of its own.
  EXPECT_EQ(test::output_of(execute_command(batch.text(), {"plain", "a&echo b"})), "plain \"a&echo b\"\r\n");
  EXPECT_EQ(execute_command((scratch / "missing.cmd").text(), {}).error().kind, ErrorKind::NotFound);
}

TEST_F(WindowsProcess, TheNewestPowerShellIsPreferred) {
  // Ordered from least to most preferred. The files stay in place, so each new one has to win over
  // those written before it.
  for (const char* better :
       {"SysWOW64/WindowsPowerShell/v1.0/powershell.exe", "System32/WindowsPowerShell/v1.0/powershell.exe",
        "x86/PowerShell/7/pwsh.exe", "PowerShell/7/pwsh.exe"}) {
    const Path program = scratch.write(better);
    EXPECT_EQ(find_powershell(), program.text());
  }
}

TEST_F(WindowsProcess, APowerShellElsewhereIsFoundThroughTheRegistry) {
  const std::string key = R"(HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\pwsh.exe)";
  // The key belongs to the real user, so an existing entry is left alone rather than overwritten
  // and then deleted.
  if (execute_command("reg", {"query", key})->success()) {
    GTEST_SKIP() << "this user has registered a PowerShell";
  }
  const Path program = scratch.write("other place/pwsh.exe");
  // Set up before the key is added, so that it is also removed when the assertion below leaves the
  // test.
  const ScopeExit unregister([&] { (void)execute_command("reg", {"delete", key, "/f"}); });
  ASSERT_TRUE(execute_command("reg", {"add", key, "/ve", "/d", '"' + program.text() + '"', "/f"})->success());
  EXPECT_EQ(find_powershell(), program.text());
}

TEST_F(WindowsProcess, AScriptReachesPowerShellInAFileThatGoesAfterwards) {
  // The helper takes the place of PowerShell here: its output is compared with the script file's
  // content, its error stream with the file's path.
  test::copy_child_to(scratch / "PowerShell/7/pwsh.exe");
  const auto ended = CommandExecutor::run_script("Get-Item é");
  ASSERT_OK(ended);
  EXPECT_EQ(ended->output, powershell_script_file("Get-Item é", R"(C:\é$(calc))"));
  EXPECT_EQ(Path(ended->errors).name(), fmt::format("orvik_script_{}.ps1", current_process_id()));
  EXPECT_FALSE(exists(Path(ended->errors).parent()));
}

TEST_F(WindowsProcess, AFailureToPersistIsReportedAndTheProcessKeepsItsPath) {
  const Path powershell = test::copy_child_to(scratch / "PowerShell/7/pwsh.exe");
  EXPECT_THAT(test::error_of(add_to_path(R"(C:\new)")),
              testing::AllOf(testing::StartsWith("Failed to update registry PATH: Registry PATH update failed: "),
                             HasSubstr(R"($NewDir = 'C:\new')")));
  // The new directory is in the process's own PATH although the registry update failed.
  EXPECT_EQ(environment_variable("PATH"), R"(C:\new;C:\é$(calc))");

  // A file that is no executable cannot even start, which gives another message than a PowerShell
  // that ran and failed.
  EXPECT_OK(replace_file(powershell, "no program"));
  EXPECT_THAT(test::error_of(update_user_path_registry(R"(C:\new)")), testing::StartsWith("PowerShell failed: "));
}

}  // namespace
}  // namespace qob
