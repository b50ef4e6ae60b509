#include "git/fallback/git_output.hpp"

#include <gtest/gtest.h>

namespace qob {
namespace {

TEST(GitOutput, GivesAPercentageOnlyForReceivingOrInTheFirstParentheses) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"Receiving objects:  45% (9/20)", 45},         {"Receiving objects: 100% (20/20), done.", 100},
      {") Receiving objects:   2% (1/34)", 2},        {"working ( 37 %)", 37},
      {"working (1/2) (37%)", std::nullopt},          {"50%) of nothing", std::nullopt},
      {"Resolving deltas:  40% (2/5)", std::nullopt}, {"Receiving objects: 45%", std::nullopt},
  };
  for (const auto& [line, percent] : cases) {
    EXPECT_EQ(parse_git_progress(line), percent) << line;
  }
}

TEST(GitOutput, NamesTheSubmoduleThatGitWorksOn) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Submodule path 'components/x': checked out 'abc'", "components/x"},
      {"Cloning into 'C:/O'Neil/components\\y'...", "y"},
      {"Cloning into 'a/..'...", "a/.."},
      {"Cloning into 'unfinished", std::nullopt},
      {"Submodule 'x' (../x.git) registered for path 'x'", std::nullopt},
  };
  for (const auto& [line, name] : cases) {
    EXPECT_EQ(submodule_name_from_git_line(line), name) << line;
  }
}

}  // namespace
}  // namespace qob
