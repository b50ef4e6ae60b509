#include "net/netrc.hpp"

#include "host/files.hpp"
#include "host/host.hpp"
#include "net/login.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

constexpr std::string_view kFile = R"(# a comment, where a keyword belongs
machine first.example login ada password "two words"
machine First.Example login bob password later
machine macro.example
macdef init
machine inside.example login eve password macro

machine quoted.example login "a\"b" password "c\\d\te"
machine hash.example login ann password #notacomment
machine bob.example login ada password one
machine bob.example login bob password two
default login anyone password anything
)";

TEST(Netrc, TheFirstEntryOfTheHostElseTheDefaultGivesTheLogin) {
  const std::tuple<std::string_view, std::string_view, std::optional<Login>> cases[] = {
      {"first.example", "", Login{"ada", "two words"}},   {"FIRST.example", "", Login{"ada", "two words"}},
      {"quoted.example", "", Login{"a\"b", "c\\d\te"}},   {"hash.example", "", Login{"ann", "#notacomment"}},
      {"bob.example", "bob", Login{"bob", "two"}},        {"inside.example", "", Login{"anyone", "anything"}},
      {"macro.example", "", Login{"anyone", "anything"}}, {"other.example", "", Login{"anyone", "anything"}},
      {"other.example", "nobody", std::nullopt},
  };
  for (const auto& [host, user, login] : cases) {
    EXPECT_EQ(netrc_login(kFile, host, user), login) << host;
  }
}

TEST(Netrc, AFileOfNoUseGivesNothing) {
  for (const std::string_view text :
       {"", "machine", "machine a.example password p", "login ada password p", "machine a.example login", "default"}) {
    EXPECT_EQ(netrc_login(text, "a.example"), std::nullopt) << text;
  }
}

TEST(Login, TheAddressesOwnComesBeforeTheNetrcFilesAndAFileThatCannotBeReadHoldsNone) {
  if (on_windows()) {
    GTEST_SKIP() << "Windows names the profile folder itself.";
  }
  const test::Scratch home;
  const test::ScopedVariable variable("HOME", home.path().text());
  const Path file = home.write(".netrc", "machine a.example login ada password stored\n");
  EXPECT_EQ(netrc_file(), file);
  EXPECT_EQ(login_for("https://a.example/x"), (Login{"ada", "stored"}));
  EXPECT_EQ(login_for("https://b.example/x"), std::nullopt);
  EXPECT_EQ(login_for("https://ada@a.example/x"), (Login{"ada", "stored"}));
  EXPECT_EQ(login_for("https://token@a.example/x"), (Login{"token", ""}));
  EXPECT_EQ(login_for("https://bob:given@a.example/x"), (Login{"bob", "given"}));
  EXPECT_TRUE(was_given_credentials());

  ASSERT_TRUE(remove_file(file));
  ASSERT_TRUE(create_directory(file));
  EXPECT_EQ(login_for("https://a.example/x"), std::nullopt);
}

}  // namespace
}  // namespace qob
