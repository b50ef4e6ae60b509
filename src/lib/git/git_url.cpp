#include "git/git_url.hpp"

#include "base/text.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

bool is_http(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

std::string walk(std::string_view base_path, std::string_view relative) {
  Strings segments = split(trim_end(base_path, "/"), "/");
  for (std::string& piece : split_words(relative, "/")) {
    if (piece == "..") {
      segments.resize(segments.empty() ? 0 : segments.size() - 1);
    } else if (piece != ".") {
      segments.push_back(std::move(piece));
    }
  }
  return join(segments, "/");
}

Result<std::string> resolve_against_url(std::string_view relative, std::string_view base) {
  QOB_TRY(const Url parsed, parse_url(base).map_error(context("Failed to parse base URL")));
  return fmt::format("{}/{}", parsed.origin(), trim_start(walk(parsed.path, relative), "/"));
}

Result<std::string> resolve_against_ssh_address(std::string_view relative, std::string_view base) {
  const Strings host_and_path = split(base, ":");
  if (host_and_path.size() != 2) {
    return fail("Invalid SSH URL format");
  }
  return fmt::format("{}:{}", host_and_path[0], walk(host_and_path[1], relative));
}

}  // namespace

Result<void> check_git_url(std::string_view url) {
  const auto scheme_and_rest = split_once(url, "://");
  if (url.empty() || contains(url, std::string_view("\0", 1))) {
    return fail("{} is not a git address", debug_text(hide_credentials(url)));
  }
  if (scheme_and_rest && scheme_and_rest->first != "file") {
    QOB_CHECK(parse_url(url));
  }
  return {};
}

Result<std::string> resolve_submodule_url(std::string_view url, std::string_view base) {
  const bool is_relative = url.starts_with("./") || url.starts_with("../");
  if (is_relative && is_http(base)) {
    return resolve_against_url(url, base);
  }
  if (is_relative && contains(base, ":") && !base.starts_with('/')) {
    return resolve_against_ssh_address(url, base);
  }
  return std::string(url);
}

}  // namespace qob
