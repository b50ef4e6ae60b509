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
             {"https://a/x@1 or https://b ada@c", "https://a/x@1 or https://b ada@c"}}) {
    EXPECT_EQ(hide_credentials(text), shown);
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
