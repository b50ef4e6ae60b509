#include "git/repository_urls.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "git/reference.hpp"
#include "net/addresses.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

std::string repository_path(const std::optional<std::string>& repo_stub, const std::optional<std::string>& mirror) {
  const bool on_gitee = mirror && contains(*mirror, addresses::gitee() + "/");
  return repo_stub.value_or(on_gitee ? addresses::gitee_repository() : addresses::repository());
}

std::string raw_file_reference(std::string_view version) {
  const GitReference reference = reference_from_version(version);
  const bool lacks_prefix = reference.kind == GitReference::Kind::Tag && !version.starts_with('v');
  return lacks_prefix ? "v" + reference.name : reference.name;
}

bool has_gitlab_form(std::string_view mirror) {
  const std::string gitee = addresses::gitee();
  const auto scheme_and_host = split_once(gitee, "://");
  return contains(mirror, "gitlab") && !contains(mirror, scheme_and_host ? scheme_and_host->second : gitee);
}

/// What takes the place of GitHub's address; absent when nothing does.
std::optional<std::string> mirror_base(const std::optional<std::string>& mirror) {
  if (!mirror || *mirror == addresses::github()) {
    return std::nullopt;
  }
  return std::string(trim_end(*mirror, "/"));
}

}  // namespace

std::string get_repository_url(const std::optional<std::string>& repo_stub, const std::optional<std::string>& mirror) {
  return fmt::format("{}/{}.git", mirror.value_or(addresses::github()), repository_path(repo_stub, mirror));
}

std::string get_raw_file_url(const std::optional<std::string>& repo_stub, std::string_view version,
                             const std::optional<std::string>& mirror, std::string_view file) {
  const std::string repository = repository_path(repo_stub, mirror);
  const std::string reference = raw_file_reference(version);
  if (!mirror) {
    return fmt::format("{}/{}/{}/{}", addresses::github_raw(), repository, reference, file);
  }
  return fmt::format("{}/{}/{}/{}/{}", *mirror, repository, has_gitlab_form(*mirror) ? "-/raw" : "raw", reference,
                     file);
}

std::string rewrite_url_for_mirror(std::string_view url, const std::optional<std::string>& mirror) {
  const auto base = mirror_base(mirror);
  if (!base) {
    return std::string(url);
  }
  // With a "/" added, one pass finds GitHub's address at the very end too, and never as the start of a longer name.
  std::string rewritten = replace_all(fmt::format("{}/", url), addresses::github() + "/", *base + "/");
  rewritten.pop_back();
  return rewritten;
}

std::string rewrite_url_to_github(std::string_view url, const std::optional<std::string>& mirror) {
  const auto base = mirror_base(mirror);
  if (!base) {
    return std::string(url);
  }
  // A repository's configuration keeps the mirror's address without its login.
  const std::string plain_url = without_credentials(url);
  const std::string plain_base = without_credentials(*base);
  if (!plain_url.starts_with(plain_base + "/")) {
    return std::string(url);
  }
  return addresses::github().append(plain_url.substr(plain_base.size()));
}

std::optional<GitSetting> mirror_instead_of_config(const std::optional<std::string>& mirror) {
  const auto base = mirror_base(mirror);
  if (!base) {
    return std::nullopt;
  }
  return GitSetting{.key = fmt::format("url.{}/.insteadOf", without_credentials(*base)),
                    .value = addresses::github() + "/"};
}

}  // namespace qob
