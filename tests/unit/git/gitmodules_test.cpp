#include "git/submodules/gitmodules.hpp"

#include "support/results.hpp"

namespace qob {
namespace {

TEST(Gitmodules, IsReadAsGitReadsAConfigurationFile) {
  const auto submodules = parse_gitmodules(
      "\xEF\xBB\xBF# A comment\r\n"
      "[submodule \"b\"]\r\n"
      "\tpath = first\r\n"
      "\tshallow\r\n"
      "[Submodule \"a \\\"q\\\"\"] URL = \" x;y\"\\t\\\\ ; why\n"
      "  path=two  \\\n"
      "words \n"
      "[submodule]\n path = nameless\n"
      "[include \"b\"]\n url = other\n"
      "[submodule.B]\n path = last");
  ASSERT_OK(submodules);
  EXPECT_THAT(*submodules, testing::ElementsAre(DeclaredSubmodule{"b", "last", ""},
                                                DeclaredSubmodule{"a \"q\"", "two  words", " x;y\t\\"}));
}

TEST(Gitmodules, IsRefusedWhenItIsMalformed) {
  for (const char* text : {"[", "[submodule", "[submodule \"a", "[submodule \"a\\", "[submodule \"a\nb\"]",
                           "[a]\nk = \"open", "[a]\nk = \\x", "[a]\n= v"}) {
    EXPECT_FALSE(parse_gitmodules(text)) << text;
  }
}

TEST(Gitmodules, ADeclarationNeedsAPathInsideAndAnAddress) {
  const std::pair<DeclaredSubmodule, const char*> cases[] = {
      {{"m", "a/b", "git@h.test:x.git"}, test::kNoError},
      {{"m", "", "../x.git"}, "The submodule 'm' was missing its 'path' field or it was empty"},
      {{"m", "/etc", "../x.git"}, "The path '/etc' of submodule 'm' needs to be relative"},
      {{"m", "a\\..\\..", "../x.git"}, "The path 'a\\..\\..' would lead outside of the repository worktree"},
      {{"m", "a", ""}, "The submodule 'm' was missing its 'url' field or it was empty"},
      {{"m", "a", "https://h.test:port/x"}, "The url of submodule 'm' could not be parsed"},
  };
  for (const auto& [submodule, error] : cases) {
    EXPECT_EQ(test::error_of(check_declaration(submodule)), error);
  }
}

}  // namespace
}  // namespace qob
