/*
 * Renders activation scripts from small made-up installations and checks the text that comes out,
 * without running any of it. The values are chosen to be awkward for PowerShell, batch and POSIX
 * shells: quotes, dollar signs, line breaks and text that looks like a placeholder. Other tests go
 * the opposite way and read a checkout or a version name back out of what was rendered. The last
 * ones build the variables that feed the scripts, from scratch directories laid out like an
 * installation's tools. Warnings are caught by a log object that has to exist before the call that
 * logs.
 */
#include "activation/scripts.hpp"

#include "activation/commands.hpp"
#include "activation/script_names.hpp"
#include "activation/variables.hpp"
#include "support/captured_log.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;
using ::testing::StartsWith;

// The tools path has a space, so a script that forgets its quotes shows it. The environment and
// the export paths start empty, and a test fills in what it needs.
ActivationScriptContext installation_in(const std::string& checkout) {
  return {.orvik_path = checkout, .version_name = "v5.1", .tools_path = R"(C:\My Tools)"};
}

TEST(Scripts, WindowsScriptsHaveNoBareLineFeedAndNoPlaceholderLeft) {
  auto context = installation_in(R"(C:\qev)");
  context.environment = {{"A", "1"}, {"B", "2"}};
  for (const auto script :
       {Script::PowerShellProfile, Script::PowerShellDeactivation, Script::BatchProfile, Script::BatchDeactivation}) {
    const std::string text = render_script(script, context);
    // With every CRLF taken out, a line feed that is still there had no carriage return before it.
    EXPECT_THAT(replace_all(text, "\r\n", ""), Not(HasSubstr("\n")));
    EXPECT_THAT(text, Not(HasSubstr("{{")));
  }
}

TEST(Scripts, TheProfileHoldsEachValueAsALiteralAndEachKeyOnce) {
  // The checkout's own name looks like a placeholder. It has to come out unchanged, which fails if
  // inserted values are searched for placeholders again.
  auto context = installation_in(R"(C:\{{orvik_version}})");
  // The two names differ only in case. Keys of a PowerShell hash literal ignore case and a
  // duplicate is an error, so one entry may remain: the later one, with its spelling and value.
  context.environment = {{"Home", "earlier"}, {"HOME", "a$(ni x)\"b'c`\n"}};
  const std::string text = render_script(Script::PowerShellProfile, context);

  // Inside double quotes the dollar sign, the double quote and the backtick each get a backtick in
  // front, and the line feed becomes `n. The single quote needs nothing.
  EXPECT_THAT(text, HasSubstr("@{\r\n    \"HOME\" = \"a`$(ni x)`\"b'c```n\"\r\n}"));
  EXPECT_THAT(text, HasSubstr(R"("C:\{{orvik_version}}\tools\orvik.py")"));
  EXPECT_THAT(text, HasSubstr(R"(. "C:\My Tools\python\Scripts\Activate.ps1")"));
}

TEST(Scripts, TheProfileLeavesAnActiveVirtualEnvironmentBeforeItAddsTheTools) {
  auto context = installation_in("qev");
  context.export_paths = {R"(C:\compiler)"};
  const std::string text = render_script(Script::PowerShellProfile, context);

  // Leaving a virtual environment puts the saved PATH back, which would wipe out tools added
  // before that. The removal of the saved value must therefore stand in the half before the
  // addition.
  const auto before_and_after = split_once(text, R"($env:PATH = "C:\compiler;$env:PATH")");
  // Stops the test here, since the next line reads the halves.
  ASSERT_TRUE(before_and_after);
  EXPECT_THAT(std::string(before_and_after->first), HasSubstr("Remove-Item 'Env:_OLD_VIRTUAL_PATH'"));
}

// Windows PowerShell takes a script without a byte order mark to be in the system's code page, and
// cmd reads a batch file in the console's, which `chcp 65001` switches to UTF-8. Plain ASCII reads
// the same either way and needs neither.
TEST(Scripts, OnlyAScriptBeyondAsciiAnnouncesItsEncoding) {
  EXPECT_THAT(render_script(Script::PowerShellProfile, installation_in("plain")), StartsWith("param("));
  EXPECT_THAT(render_script(Script::PowerShellProfile, installation_in("中文")), StartsWith("\xEF\xBB\xBFparam("));
  EXPECT_THAT(render_script(Script::BatchProfile, installation_in("plain")), Not(HasSubstr("chcp")));
  EXPECT_THAT(render_script(Script::BatchProfile, installation_in("中文")), HasSubstr("chcp 65001"));
}

TEST(Scripts, AVariableThatWouldBecomeCodeIsLeftOut) {
  // In the first two cases and the last it is the name that can't be written as a plain variable,
  // in the third the line break in the value. With "*" the harmless value has to vanish together
  // with its name.
  const std::pair<Script, Variables::value_type> cases[] = {
      {Script::ShellActivation, {"A;boom", "1"}},
      {Script::ShellDeactivation, {"$(boom)", "1"}},
      {Script::BatchProfile, {"A", "1\nboom"}},
      {Script::PowerShellProfile, {"*", "boom"}},
  };
  for (const auto& [script, variable] : cases) {
    // A new log for each case, so a warning from an earlier one can't satisfy the check.
    const test::CapturedLog log;
    auto context = installation_in("qev");
    context.environment = {variable};
    EXPECT_THAT(render_script(script, context), Not(HasSubstr("boom")));
    EXPECT_THAT(log.text(), HasSubstr("is left out"));
  }
}

TEST(Scripts, ACheckoutIsRecognisedInItsQuotedForm) {
  for (const auto script : {Script::PowerShellProfile, Script::ShellActivation}) {
    // The path holds a single quote, a dollar sign and a space, which the two kinds of script
    // quote differently. The search has to use the form that belongs to the script.
    const std::string text = render_script(script, installation_in("/it's $x/qev"));
    EXPECT_TRUE(script_holds_checkout(text, "/it's $x/qev"));
    EXPECT_FALSE(script_holds_checkout(text, "/other/qev"));
  }
}

TEST(Scripts, TheActivatedCheckoutIsReadBackOnlyWhereEveryPlaceThatSetsItAgrees) {
  const std::string checkout = "/it's $x`\"y/qev";
  for (const auto script : {Script::PowerShellProfile, Script::ShellActivation}) {
    auto context = installation_in(checkout);
    // These variables include ORVIK_PATH with the checkout as its value, which is the setting that
    // is read back.
    context.environment = build_environment_variables("/tools", checkout);
    EXPECT_EQ(activated_checkout(render_script(script, context)), checkout);

    // A value of another variable that holds what looks like the setting counts too, and differs.
    context.environment.emplace_back("NOTE", " ORVIK_PATH='/other' \"ORVIK_PATH\" = \"/other\"");
    // The note holds the setting in both syntaxes, so one value serves both scripts. Two places
    // that disagree give no answer instead of the first one found.
    EXPECT_EQ(activated_checkout(render_script(script, context)), std::nullopt);
    // One that only ends like it is another variable.
    context.environment.back() = {"MY_ORVIK_PATH", "/other"};
    EXPECT_EQ(activated_checkout(render_script(script, context)), checkout);
  }
  EXPECT_EQ(activated_checkout("echo nothing"), std::nullopt);
  // A quoted value that never ends gives no answer, rather than the rest of the text.
  EXPECT_EQ(activated_checkout("export ORVIK_PATH='/unended"), std::nullopt);
}

TEST(Scripts, WritingCreatesTheDirectoryOrSaysWhatFailed) {
  const test::Scratch scratch;
  auto context = installation_in("qev");
  // Neither "new" nor "tools" exists yet, so both levels have to be created.
  context.directory = scratch / "new/tools";
  EXPECT_EQ(write_script(Script::BatchProfile, context).value(), scratch / "new/tools/Microsoft.v5.1_profile.bat");

  // Writing a file below the script's own name turns that name into a directory, so the script
  // can't be opened for writing.
  scratch.write("new/tools/activate_orvik_v5.1.sh/in the way");
  EXPECT_THAT(test::error_of(write_script(Script::ShellActivation, context)), StartsWith("Unable to write file: "));
  // An ordinary file now stands where the directory should be, so the failure comes one step
  // earlier, with the other message.
  context.directory = scratch.write("file");
  EXPECT_THAT(test::error_of(write_script(Script::BatchProfile, context)), StartsWith("Unable to create directory: "));
}

TEST(Commands, AWindowsScriptExitsNonZeroWhenItsCommandFailed) {
  // `$?` describes only the last statement, so it is read straight after the command.
  const std::string ending =
      "\n\n$_QobSucceeded = $?\nif ($LASTEXITCODE) { exit $LASTEXITCODE }\n"
      "if (-not $_QobSucceeded) { exit 1 }\n";
  // `$LASTEXITCODE` passes on the code of a program that failed. A cmdlet that fails doesn't set
  // it, so the saved `$?` covers that case with 1.
  EXPECT_THAT(command_script(R"(C:\a.ps1)", "orvik.py build", Host::Windows), EndsWith("orvik.py build" + ending));
  EXPECT_THAT(interactive_shell_script(R"(C:\a.ps1)", Host::Windows), EndsWith("-NoLogo" + ending));
}

TEST(ScriptNames, TheNameIsReadBackOnlyFromAnActivationScript) {
  for (const auto host : {Host::Windows, Host::Linux}) {
    // The space, the dot and the parentheses have to survive the way into the file name and back.
    const Strings names = all_script_names("v5.1 (mine)", host);
    EXPECT_EQ(name_in_activation_script(names[0], host), "v5.1 (mine)");
    // Another script of the same version carries the name too, but it isn't the activation script
    // and must not yield it.
    EXPECT_EQ(name_in_activation_script(names[1], host), std::nullopt);
  }
  // This is the user's own PowerShell profile, whose name resembles the generated ones but holds
  // no version.
  EXPECT_EQ(name_in_activation_script("Microsoft.PowerShell_profile.ps1", Host::Windows), std::nullopt);
}

TEST(Variables, NameTheGreatestRomDirectoryAndTheFirstScriptsDirectory) {
  const test::Scratch tools;
  // "notes" is a plain file that sorts after "2024", so it would win if files counted as well as
  // directories. The two OpenOCD directories cause the warning that is checked at the end.
  for (const auto file : {"qev-rom-elfs/2023/a", "qev-rom-elfs/2024/a", "qev-rom-elfs/notes",
                          "openocd-qev10/a/scripts/a", "openocd-qev10/b/scripts/a"}) {
    tools.write(file);
  }
  const test::CapturedLog log;
  // ElementsAre also fixes the order of the variables, not only their values.
  EXPECT_THAT(build_environment_variables(tools.path(), "checkout"),
              ElementsAre(Pair("ORVIK_TOOLS_PATH", tools.path().text()),
                          Pair("ORVIK_COMPONENT_LOCAL_STORAGE_URL", "file://" + tools.path().text()),
                          Pair("ORVIK_PATH", "checkout"), Pair("QEV_ROM_ELF_DIR", (tools / "qev-rom-elfs/2024").text()),
                          Pair("OPENOCD_SCRIPTS", (tools / "openocd-qev10/a/scripts").text())));
  EXPECT_THAT(log.text(), HasSubstr("Multiple OpenOCD scripts found in"));
}

TEST(Variables, AnUnreadableRomDirectoryCostsNoVariable) {
  const test::Scratch tools;
  // A file takes the place of the directory, so listing it fails. The variable then falls back to
  // the path itself, and the empty last value shows that no OpenOCD scripts were found.
  const Path not_a_directory = tools.write("qev-rom-elfs");
  const Variables variables = build_environment_variables(tools.path(), "checkout");
  // Must stop the test on a mismatch, since the next lines index the list.
  ASSERT_EQ(variables.size(), 5);
  EXPECT_EQ(variables[3].second, not_a_directory.text());
  EXPECT_EQ(variables[4].second, "");
}

TEST(Variables, ARepeatedNameKeepsItsPlaceAndTakesTheLastValue) {
  Variables variables{{"A", "1"}, {"B", "2"}};
  // "A" stays first but takes 4, and "C" joins once with its last value, 6. "a" counts as a
  // different name here, although the PowerShell profile would merge the two.
  merge_variables(variables, {{"C", "3"}, {"A", "4"}, {"a", "5"}, {"C", "6"}});
  EXPECT_EQ(variables, (Variables{{"A", "4"}, {"B", "2"}, {"C", "6"}, {"a", "5"}}));
}

}  // namespace
}  // namespace qob
