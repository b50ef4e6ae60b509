#include "git/clone_options.hpp"
#include "git/git_url.hpp"
#include "git/repository_urls.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

const std::string kCommit = "0123456789abcdefABCDEF0123456789abcdef01";
constexpr std::nullopt_t kNone = std::nullopt;

class RepositoryUrls : public testing::Test {
  test::ScopedVariable github_{"QOB_GITHUB", "https://hub.test"};
  test::ScopedVariable raw_{"QOB_GITHUB_RAW", "https://raw.test"};
  test::ScopedVariable gitee_{"QOB_GITEE", "https://tee.test"};
};

TEST_F(RepositoryUrls, AVersionNamesAReferenceAndTheFolderOfItsRawFiles) {
  const std::string almost_commit = "g" + kCommit.substr(1);
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"master", R"(Branch("master"))", "master"},
      {"Master", R"(Tag("Master"))", "vMaster"},
      {"release-v5.4", R"(Branch("release/v5.4"))", "release/v5.4"},
      {"5.1-release", R"(Branch("5.1-release"))", "5.1-release"},
      {"v5.4.1", R"(Tag("v5.4.1"))", "v5.4.1"},
      {"5.4.1", R"(Tag("5.4.1"))", "v5.4.1"},
      {kCommit, "Commit(\"" + kCommit + "\")", kCommit},
      {kCommit + "0", "Tag(\"" + kCommit + "0\")", "v" + kCommit + "0"},
      {almost_commit, "Tag(\"" + almost_commit + "\")", "v" + almost_commit},
  };
  for (const auto& [version, reference, folder] : cases) {
    EXPECT_EQ(describe(reference_from_version(version)), reference);
    EXPECT_EQ(get_raw_file_url("o/n", version, kNone, "a/b"), "https://raw.test/o/n/" + folder + "/a/b");
  }
}

TEST_F(RepositoryUrls, EachKindOfMirrorHasItsOwnLayout) {
  const std::tuple<std::optional<std::string>, std::optional<std::string>, std::string, std::string> cases[] = {
      {kNone, "https://m.test", "https://m.test/vantrel/qev-orvik", "raw"},
      {kNone, "https://gitlab.test", "https://gitlab.test/vantrel/qev-orvik", "-/raw"},
      {kNone, "https://tee.test", "https://tee.test/vantrel/qev-orvik", "raw"},
      {kNone, "https://tee.test/gitlab", "https://tee.test/gitlab/VantrelSystems/qev-orvik", "raw"},
      {"me/fork", "https://tee.test/", "https://tee.test//me/fork", "raw"},
  };
  for (const auto& [stub, mirror, repository, raw] : cases) {
    EXPECT_EQ(get_repository_url(stub, mirror), repository + ".git");
    EXPECT_EQ(get_raw_file_url(stub, "v1", mirror, "f"), repository + "/" + raw + "/v1/f");
  }
  EXPECT_EQ(get_repository_url(kNone, kNone), "https://hub.test/vantrel/qev-orvik.git");
}

TEST_F(RepositoryUrls, AMirrorReplacesGithubOnceAndCanBeTakenOutAgain) {
  for (const std::string mirror : {"https://m.test", "https://proxy.test/https://hub.test"}) {
    EXPECT_EQ(rewrite_url_for_mirror("https://hub.test/a.git", mirror + "//"), mirror + "/a.git");
    EXPECT_EQ(rewrite_url_for_mirror("https://hub.test", mirror), mirror);
    EXPECT_EQ(rewrite_url_for_mirror("https://hub.test.other/a", mirror), "https://hub.test.other/a");
    EXPECT_EQ(rewrite_url_to_github(mirror + "/a.git", mirror + "/"), "https://hub.test/a.git");
    EXPECT_EQ(rewrite_url_to_github(mirror + "x/a.git", mirror), mirror + "x/a.git");
    EXPECT_EQ(mirror_instead_of_config(mirror + "/")->key, "url." + mirror + "/.insteadOf");
  }
  EXPECT_FALSE(mirror_instead_of_config("https://hub.test"));
}

TEST_F(RepositoryUrls, AMirrorsLoginStaysOutOfGitsSettingsWhichStillLeadBackToGithub) {
  const std::string mirror = "https://me:secret@m.test";
  for (const std::string stored : {"https://m.test/a.git", "https://me:secret@m.test/a.git"}) {
    EXPECT_EQ(rewrite_url_to_github(stored, mirror), "https://hub.test/a.git");
  }
  EXPECT_EQ(mirror_instead_of_config(mirror)->key, "url.https://m.test/.insteadOf");
}

TEST(SubmoduleUrl, IsResolvedAsGitResolvesIt) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"../x.git", "https://h.test/org/parent.git", "https://h.test/org/x.git"},
      {"../x.git", "https://h.test/org/parent/", "https://h.test/org/x.git"},
      {"./x.git", "https://h.test/org/parent.git", "https://h.test/org/parent.git/x.git"},
      {"../..//other/./x.git", "https://h.test/org/parent.git", "https://h.test/other/x.git"},
      {"../../../../x.git", "https://h.test/org/parent.git", "https://h.test/x.git"},
      {"../x.git", "http://me:secret@h.test:81/org/parent.git?q#f", "http://h.test:81/org/x.git"},
      {"../x.git", "git@h.test:org/parent.git", "git@h.test:org/x.git"},
      {"../x.git", "ssh://git@h.test/org/parent.git", "ssh://git@h.test/org/x.git"},
      {"../x.git", "ssh://h.test:22/org/parent.git", "Invalid SSH URL format"},
      {"../x.git", "/srv/a:b/parent.git", "../x.git"},
      {"https://other.test/x.git", "ssh://h.test:22/parent.git", "https://other.test/x.git"},
  };
  for (const auto& [url, base, expected] : cases) {
    const auto resolved = resolve_submodule_url(url, base);
    EXPECT_EQ(resolved ? *resolved : resolved.error().message, expected) << url << " against " << base;
  }
}

TEST(CloneOptions, AreLoggedWithoutCredentials) {
  EXPECT_EQ(describe(CloneOptions{.url = "https://me:secret@m.test/a.git",
                                  .path = "C:\\qev",
                                  .shallow = true,
                                  .mirror = "https://me:secret@m.test"}),
            R"(CloneOptions { url: "https://***@m.test/a.git", path: "C:\\qev", reference: None, )"
            R"(recurse_submodules: false, shallow: true, mirror: Some("https://***@m.test") })");
}

}  // namespace
}  // namespace qob
