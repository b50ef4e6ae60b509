#include "git/builtin/config_text.hpp"

#include <gtest/gtest.h>

#include "git/git_executable.hpp"
#include "host/processes/process.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(ConfigText, SymlinksAreTurnedOffWhereTheKeyIsTrueOrMissing) {
  const std::pair<const char*, const char*> cases[] = {
      {"[core]\n\tsymlinks = true\n", "[core]\n\tsymlinks = false\n"},
      {"[core]\n\tbare = false\n", "[core]\n\tsymlinks = false\n\tbare = false\n"},
      {"[core]\n\tsymlinks=true\n", "[core]\n\tsymlinks=true\n"},
      {"[core]", "[core]"},
      {"[user]\n", "[user]\n"},
  };
  for (const auto& [before, after] : cases) {
    EXPECT_EQ(with_symlinks_off(before), after);
  }
}

TEST(ConfigText, ASubmoduleGetsItsWorkTreeAndOriginAndLosesLinksOnlyOnWindows) {
  const std::string rest =
      "\tworktree = ../w\n\tbare = false\n"
      "\n[remote \"origin\"]\n\turl = u\n\tfetch = +refs/heads/*:refs/remotes/origin/*\n";
  EXPECT_EQ(as_submodule_config("[core]\n\tbare = true\n", "../w", "u", Host::Linux), "[core]\n" + rest);
  EXPECT_EQ(as_submodule_config("[core]\n\tbare = true\n", "../w", "u", Host::Windows),
            "[core]\n\tsymlinks = false\n" + rest);
}

TEST(ConfigText, GitReadsBackAUrlOfAnyCharacters) {
  const auto git = find_git_executable();
  if (!git) {
    GTEST_SKIP() << "Only git itself can judge the text.";
  }
  const std::string url = " a#b;\"c\"\\d\te\n ";
  const std::pair<std::string, const char*> cases[] = {
      {submodule_section("m", "p", url), "submodule.m.url"},
      {as_submodule_config("[core]\n", "../w", url, Host::Linux), "remote.origin.url"},
  };
  for (const auto& [text, key] : cases) {
    const test::Scratch scratch;
    const auto read = run_command(
        {.program = *git, .arguments = {"config", "--file", scratch.write("config", text).text(), "--get", key}});
    ASSERT_TRUE(read && read->success()) << text;
    EXPECT_EQ(read->output, url + "\n") << text;
  }
}

}  // namespace
}  // namespace qob
