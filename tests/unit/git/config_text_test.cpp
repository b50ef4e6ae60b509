#include "git/builtin/config_text.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qob
