#include "net/url.hpp"

#include "net/download.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(Url, TheOriginKeepsOnlySchemeHostAndAnUnusualPort) {
  for (const auto& [url, origin] : Cases{{"HTTPS://Mirror.Example:443/a?b#c", "https://mirror.example"},
                                         {"https://ada:secret@mirror.example:8443/", "https://mirror.example:8443"},
                                         {"http://[::1]:443", "http://[::1]:443"},
                                         {"mirror.example/a", "refused"},
                                         {"file:///a", "refused"},
                                         {"", "refused"}}) {
    EXPECT_EQ(get_base_url(url).value_or("refused"), origin) << url;
  }
}

TEST(Url, CredentialsAreHiddenWhereverAnAddressStands) {
  for (const auto& [text, shown] :
       Cases{{"from https://ada:p@ss@a/x to 'http://token@b'", "from https://***@a/x to 'http://***@b'"},
             {"invalid URL 'https://ada:p/ss@a/x'", "invalid URL 'https://***@a/x'"},
             {"https://a:8443/x@1 https://[::1]/x@1", "https://a:8443/x@1 https://[::1]/x@1"},
             {"invalid URL 'https://ada:p/s s@a/x': no port", "invalid URL 'https://***@a/x': no port"},
             {"https://a/x@1 or https://b ada@c\nme@d", "https://a/x@1 or https://***@c\nme@d"},
             {"Some(\"http://me:two\r\nlines@a/x\")", "Some(\"http://***@a/x\")"},
             {"1 | pypi_mirror = \"http://me:cut\n  |   ^", "1 | pypi_mirror = \"http://***\n  |   ^"},
             {"https://a:/x 'https://a:443': prompts disabled", "https://a:/x 'https://a:443': prompts disabled"}}) {
    EXPECT_EQ(hide_credentials(text), shown);
  }
}

TEST(Url, CredentialsAreLeftOutOfWhatIsStored) {
  for (const auto& [text, stored] :
       Cases{{"from https://ada:p@ss@a/x to 'http://token@b'", "from https://a/x to 'http://b'"},
             {"https://ada:p/ss@a/x", "https://a/x"},
             {"https://a:8443/x@1 https://[::1]/x@1", "https://a:8443/x@1 https://[::1]/x@1"},
             {"https://me:two\nlines@a/x", "https://a/x"}}) {
    EXPECT_EQ(without_credentials(text), stored);
  }
}

// Each password as libcurl takes it in "https://me:PASSWORD@a/x", or refused. Where libcurl takes one, the masking
// must find all of it; whatever it refuses must be refused before it is stored or contacted.
TEST(Url, ALoginIsFoundWhereLibcurlFindsItOrTheAddressIsRefused) {
  for (const std::string password :
       {"two words", "a\"b<c>d\\e^f`g{h|i}j", "p\xC3\xA4", "p;x:y,z'", "p[q]", "p%zz", "", " "}) {
    const std::string url = "https://me:" + password + "@a/x";
    EXPECT_OK(check_address(url)) << url;
    EXPECT_EQ(hide_credentials("at " + url + " then"), "at https://***@a/x then") << url;
    EXPECT_EQ(without_credentials(url), "https://a/x") << url;
    EXPECT_EQ(login_in(url), (Login{.user = "me", .password = password})) << url;
  }
  for (const std::string url :
       {"https://me:tab\there@a/x", "https://me:p@ss@a/x", "https://me:p/ss@a/x", "https://me:80/ss@a/x",
        "https://me:p?ss@a/x", "https://me:p#ss@a/x", "https://me:ss@a b", "http:/me:ss@a/x", "http:///me:ss@a/x",
        "me:ss@a/x", "http:/me:ss@s/://me:ss@s/"}) {
    const auto checked = check_address(url);
    EXPECT_FALSE(checked) << url;
    EXPECT_THAT(test::error_of(checked), testing::Not(testing::HasSubstr("ss@"))) << url;
  }
}

TEST(Url, ACharacterThatCannotStandInALoginIsRefusedWithItsEncoding) {
  for (const auto& [password, code] : Cases{{"a\tb", "%09"},
                                            {"a\x1B"
                                             "b",
                                             "%1B"},
                                            {"a\x7F"
                                             "b",
                                             "%7F"},
                                            {"a#b", "%23"},
                                            {"a?b", "%3F"},
                                            {"a/b", "%2F"},
                                            {"a@b", "%40"}}) {
    EXPECT_THAT(test::error_of(check_address("https://me:" + password + "@a/x")),
                testing::StartsWith("the login in 'https://***@a/x' holds '" + printable(password.substr(1, 1)) +
                                    "', which can stand there only percent-encoded: write it as " + code));
  }
  // Where a list parts its entries, a comma is one more.
  EXPECT_OK(check_address("https://me:a,b@a/x"));
  EXPECT_THAT(test::error_of(check_address("https://me:a,b#c,d@a/x", ",")),
              testing::EndsWith("holds ',' and '#', which can stand there only percent-encoded: write them as %2C and "
                                "%23"));
  // An address that libcurl reads without a login keeps the error that tells where the "@" stands.
  EXPECT_THAT(test::error_of(check_address("https://me:80/ss@a/x")), testing::HasSubstr("has an '@' after its host"));
}

// libcurl refuses a NUL in a login, git a line feed, and a carriage return where it hands the login to a helper.
TEST(Url, WhatSomeProgramCannotSendInALoginIsRefusedInAnySpelling) {
  for (const auto& [login, shown] : Cases{{"me:a%0Ab", "%0A"},
                                          {"me:a%0db", "%0d"},
                                          {"a%00b:pw", "%00"},
                                          {"a%0a%0A:b%0D", "%0a and %0A and %0D"},
                                          {"me:a\nb", "'\\n'"},
                                          {"me:a\r\nb", "'\\r' and '\\n'"}}) {
    EXPECT_EQ(
        test::error_of(check_address("https://" + login + "@a/x")),
        "the login in 'https://***@a/x' holds " + shown +
            ", which no login can carry, as it is or percent-encoded: libcurl refuses a NUL character in a login, "
            "and git a line feed or carriage return")
        << login;
  }
  EXPECT_THAT(test::error_of(check_address(std::string("https://me:a\0b@a/x", 18))), testing::HasSubstr("'\\x00'"));
  for (const std::string login : {"me:a%09b", "a%1Bb:p%7f", "me:%0", "me:%0G%0", "me:a%20%0"}) {
    EXPECT_OK(check_address("https://" + login + "@a/x")) << login;
  }
}

TEST(Url, ALoginIsReadDecodedAndWrittenEncoded) {
  EXPECT_EQ(login_in("https://t%09b%1B:p%7F%c3%a4%0@a/x"), (Login{.user = "t\tb\x1B", .password = "p\x7F\xC3\xA4%0"}));
  EXPECT_EQ(login_in("https://ada:p%2Fss%40@a/x"), (Login{.user = "ada", .password = "p/ss@"}));
  EXPECT_EQ(login_in("https://token@a"), (Login{.user = "token"}));
  EXPECT_EQ(login_in("https://a/x@1"), std::nullopt);
  EXPECT_EQ(login_in("no address"), std::nullopt);
  const std::string url = with_login("https://old@a:8443/x", {.user = "a d", .password = "p:@/"});
  EXPECT_EQ(url, "https://a%20d:p%3a%40%2f@a:8443/x");
  EXPECT_EQ(login_in(url), (Login{.user = "a d", .password = "p:@/"}));
  // So a login goes on to the installer that the window starts.
  const Login controls{.user = "t\tb", .password = "p\x1B\x7F"};
  EXPECT_EQ(login_in(with_login("https://a", controls)), controls);
}

TEST(Url, CredentialsArePassedOnOnlyWithinTheirOrigin) {
  for (const auto& [url, expected] : Cases{{"https://A:443/y", "https://ada:secret@A:443/y"},
                                           {"https://bob@a/y", "https://bob@a/y"},
                                           {"http://a/y", "http://a/y"},
                                           {"https://a:8443/y", "https://a:8443/y"},
                                           {"https://a.b/y", "https://a.b/y"}}) {
    EXPECT_EQ(with_credentials_of("https://ada:secret@a/x", url), expected);
  }
}

TEST(Url, ADownloadIsNamedAfterTheLastComponent) {
  for (const auto& [url, name] : Cases{{"https://a/b/tool.zip?x=1", "tool.zip?x=1"},
                                       {"https://a/b/./", "b"},
                                       {"https://a/..\\..\\tool", "tool"},
                                       {"https://a/..", "file"},
                                       {"", "file"}}) {
    EXPECT_EQ(download_file_name(url), name) << url;
  }
}

}  // namespace
}  // namespace qob
