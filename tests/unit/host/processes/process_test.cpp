/*
 * Starts real child processes and checks what comes back from them: arguments, both output
 * streams, environment, program lookup, failed starts and the end of pipes. Most tests run the
 * helper program that `child()` names, whose first argument picks what it does, and compare the
 * text that `output_of` takes from the result. The last test starts no process and feeds
 * `read_lines` from a file instead.
 */
#include "host/processes/process.hpp"

#include <thread>

#include "child.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using test::child;
using test::output_of;

TEST(Process, ArgumentsArriveUnchanged) {
  const test::Scratch scratch;
  const Path program = test::copy_child_to(scratch / "é 工具" / test::program_file("my child"));
  // These are values that quoting tends to damage: an empty one vanishes unless quoted, a
  // backslash before a closing quote can escape it, and `%PATH%` or `$HOME` would change if a
  // shell expanded them.
  const Strings values = {"two words", "",  "\"",     R"(say "hi")", R"(C:\a b\)",  R"(\\"\)", R"(a\\b\)", "tab\there",
                          "'",         "*", "%PATH%", "$HOME `x`",   "a&b|c>d^e;f", "é工具😀",  "\"\"",     "a\nb"};
  Strings arguments = values;
  arguments.insert(arguments.begin(), "echo");
  EXPECT_EQ(output_of(execute_command(program.text(), arguments)), join(values, "\n"));
}

TEST(Process, BothPipesAreDrainedAndAFailureIsAResult) {
  // A mebibyte on each stream is more than a pipe usually buffers, so reading one stream to its
  // end before the other could block both sides for good.
  const auto ended = execute_command(child(), {"flood"});
  ASSERT_OK(ended);
  EXPECT_EQ(ended->status, 3);
  // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte.
  EXPECT_TRUE(ended->output == std::string(1 << 20, 'o'));
  EXPECT_TRUE(ended->errors == std::string(1 << 20, 'e'));
}

TEST(Process, TheChildGetsTheProgramsEnvironmentWithItsOwnOnTop) {
  const test::ScopedVariable variable("QOB_VALUE", "é=工");
  const auto seen = [](const Variables& own) {
    return output_of(execute_command_with_env(child(), {"variable", "QOB_VALUE"}, own));
  };
  EXPECT_EQ(seen({{"QOB_VALUE", "first"}, {"QOB_VALUE", "last"}}), "last");
  // Windows ignores case in variable names, so the lower-case one replaces the inherited value;
  // elsewhere it is a second variable.
  EXPECT_EQ(seen({{"qob_value", "lower"}}), on_windows() ? "lower" : "é=工");
  EXPECT_EQ(seen({}), "é=工");
  remove_environment_variable("QOB_VALUE");
  EXPECT_EQ(seen({}), "(unset)");
}

TEST(Process, ABareNameIsLookedUpInTheChildsPathAndNotInItsDirectory) {
  const test::Scratch scratch;
  const Path folder = test::copy_child_to(scratch / "é" / test::program_file("tool3.1")).parent();
  scratch.write("é/file", "here");
  Command command{.program = "tool3.1", .arguments = {"read", "file"}, .directory = folder};
  // The tool lies in the child's working directory, yet the bare name must fail: 2 is the "not
  // found" code on both Windows and POSIX.
  EXPECT_THAT(output_of(run_command(command)), testing::EndsWith("(os error 2)"));
  // The first entry holds no such tool, so the search has to go on to the second. Reading the
  // relative `file` also shows that the child runs in `folder`.
  command.environment = {{"PATH", fmt::format("{}{}{}", scratch.path(), path_separator(), folder)}};
  EXPECT_EQ(output_of(run_command(command)), "here");
}

TEST(Process, AFailedStartIsAnError) {
  const test::Scratch scratch;
  EXPECT_EQ(execute_command((scratch / "missing").text(), {}).error().kind, ErrorKind::NotFound);
  // The explicit length keeps the NUL inside the string; passed on as a C string, the argument
  // would silently shrink to "a".
  EXPECT_EQ(execute_command(child(), {"echo", std::string("a\0b", 3)}).error().kind, ErrorKind::InvalidInput);
  EXPECT_FALSE(execute_command_with_dir(child(), {"echo"}, scratch / "missing"));
}

TEST(Process, ChildrenStartedAtTheSameTimeDoNotHoldEachOthersPipes) {
  const test::Scratch scratch;
  const Path marker = scratch.write("marker");
  // Declared before `starter`, whose destructor joins, so the vector outlives the thread that
  // fills it. Nothing else touches it before the join.
  std::vector<ChildHandle> lingering;
  std::jthread starter([&] {
    while (lingering.size() < 8) {
      lingering.push_back(ChildHandle::spawn({.program = child(), .arguments = {"outlive", marker.text()}}).value());
    }
  });
  for (int round = 0; round < 8; ++round) {
    // If a lingering child had inherited the write end of this pipe, the output would not end
    // while that child lived.
    EXPECT_EQ(output_of(execute_command(child(), {"echo", "done"})), "done");
  }
  starter.join();
  EXPECT_OK(remove_file(marker));
  for (auto& process : lingering) {
    EXPECT_EQ(process.wait().value(), 0) << "a pipe only ended when this child gave up";
  }
}

TEST(Process, LinesArriveWholeAndAsValidText) {
  const test::Scratch scratch;
  const auto lines_of = [&](std::string_view bytes, std::string_view line_ends) {
    auto file = File::open(scratch.write("output", bytes)).value();
    Strings lines;
    read_lines(
        file, [&](std::string_view line) { lines.emplace_back(line); }, line_ends);
    return lines;
  };
  EXPECT_EQ(lines_of("a\r\n\r\nb\rc\n\xff", "\n"), (Strings{"a", "", "b\rc", "\uFFFD"}));
  // Either character ends a line here, but the pair counts once: `2%\r\n` gives one line, and the
  // `\n` after it gives the empty one.
  EXPECT_EQ(lines_of("1%\r2%\r\n\ndone\n", "\r\n"), (Strings{"1%", "2%", "", "done"}));
  // The 65535 letters put the first byte of the two-byte `é` at the end of a 64 KiB block and its
  // second byte in the next.
  const std::string across_two_reads = std::string(64 * 1024 - 1, 'x') + "é";
  EXPECT_TRUE(lines_of(across_two_reads, "\n") == Strings{across_two_reads});
}

}  // namespace
}  // namespace qob
