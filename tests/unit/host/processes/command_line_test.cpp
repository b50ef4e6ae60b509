/*
 * Compares the command lines and the environment block built for Windows with exact texts, which
 * works on any host.
 */
#include "host/processes/command_line.hpp"

#include "support/results.hpp"

namespace qob {
namespace {

TEST(CommandLine, QuotesOnlyWhatTheRuntimeWouldMisread) {
  EXPECT_EQ(windows_command_line(R"(C:\a b\x.exe)", {R"(plain\)", "", R"(a b\)", R"(a\"b)"}),
            R"("C:\a b\x.exe" plain\ "" "a b\\" "a\\\"b")");
}

TEST(CommandLine, NoArgumentOfABatchFileIsACommandOrAVariable) {
  // Quotes do not keep cmd.exe from expanding %PATH%, so each percent sign becomes %%cd:~,% to
  // break up the pair.
  EXPECT_EQ(batch_command_line(R"(C:\x.cmd)", {"--plain", "a&calc", R"("&calc)", "%PATH%", "a=b", ""}).value(),
            R"(cmd.exe /e:ON /v:OFF /d /c ""C:\x.cmd" --plain "a&calc" """&calc" "%%cd:~,%PATH%%cd:~,%" "a=b" """)");
  EXPECT_EQ(batch_command_line("x.cmd", {"a\ncalc"}).error().kind, ErrorKind::InvalidInput);
  EXPECT_TRUE(is_batch_file("x.BAT. ."));
  EXPECT_FALSE(is_batch_file("x.cmd.exe"));
}

TEST(CommandLine, TheEnvironmentIsSortedWithoutRegardToCase) {
  // An empty entry ends the block, hence the second bar.
  EXPECT_EQ(replace_all(windows_environment_block({{"B", "2"}, {"a", ""}}), {"\0", 1}, "|"), "a=|B=2||");
}

}  // namespace
}  // namespace qob
