/*
 * Builds the addresses that qob contacts from settings that pair an environment variable with a
 * built-in value. Single addresses and comma-separated lists are tidied in the same way, and the
 * functions below add fixed paths to them. Nothing is cached, so a changed variable counts from
 * the next call. A separate check goes through the configured servers and lists and names the
 * variable at fault.
 */
#include "net/addresses.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "base/translate.hpp"
#include "host/environment.hpp"
#include "net/url.hpp"

namespace qob::addresses {
namespace {

// One setting: the environment variable that may replace it, and the value used otherwise.
struct Address {
  std::string_view variable;
  std::string_view built_in;
};

#include "net/address_defaults.inc"

// Version and build form both the archive's name and its release address. The digest is a setting
// of its own, so a change here needs a matching digest.
constexpr std::string_view kPythonVersion = "3.11.15";
constexpr std::string_view kPythonBuild = "20260414";

std::string tidied(std::string_view address) {
  return std::string(trim_end(trim(address), "/"));
}

std::string value_of(const Address& address) {
  std::string given = tidied(environment_variable(address.variable).value_or(""));
  // The test follows the tidying, so a variable that holds only spaces or slashes counts as unset.
  return given.empty() ? tidied(address.built_in) : given;
}

/// Only a comma parts two entries: a login may hold a space.
Strings list_of(const Address& address, const Strings& usual) {
  Strings entries = split_address_list(value_of(address));
  std::ranges::transform(entries, entries.begin(), tidied);
  std::erase(entries, "");
  // Empty entries are dropped before this, so a value of only commas also falls back to `usual`.
  return entries.empty() ? usual : entries;
}

/// A space may stand in a login, but one anywhere else would be two addresses that were to be separated by a comma.
Result<void> check_list_entry(const std::string& entry) {
  // The login is taken out before the search for spaces, and hidden in the message, which may be
  // logged or shown.
  if (without_credentials(entry).find_first_of(kWhiteSpace) != std::string::npos) {
    return fail(translate("login.space_outside", {{"address", hide_credentials(entry)}}));
  }
  return check_address(entry, ",");
}

Result<void> check_entries_of(const Address& address) {
  // With an empty `usual`, an unset list yields no entries to check. The candidates that would
  // replace it are mostly built from servers that are checked by themselves.
  for (const auto& entry : list_of(address, {})) {
    QOB_CHECK(check_list_entry(entry).map_error([&](const Error& cause) {
      return cause.reworded(translate("login.list_entry", {{"variable", address.variable}, {"error", cause}}));
    }));
  }
  return {};
}

}  // namespace

std::string download_server() {
  return value_of(QOB_DOWNLOAD_SERVER);
}

std::string versions_list() {
  return download_server() + "/dl/qev-orvik/orvik_versions.json";
}

std::string constraints_file(std::string_view file_name) {
  return fmt::format("{}/dl/qev-orvik/{}", download_server(), file_name);
}

std::string package_index() {
  // Unlike the server's own address, the index address ends in a slash.
  return download_server() + "/pypi/";
}

std::string offline_archives_list() {
  return offline_archive("offline_archives.json");
}

std::string offline_archive(std::string_view file_name) {
  return fmt::format("{}/dl/qob/{}", download_server(), file_name);
}

std::string git_manifest() {
  return download_server() + "/dl/qob/tools/git/git-windows-latest.json";
}

std::string driver_archive(std::string_view folder, std::string_view file_name) {
  return fmt::format("{}/dl/{}/{}", download_server(), folder, file_name);
}

std::string github() {
  return value_of(QOB_GITHUB);
}

std::string github_raw() {
  return value_of(QOB_GITHUB_RAW);
}

std::string git_latest_release() {
  return value_of(QOB_GITHUB_API) + "/repos/git-for-windows/git/releases/latest";
}

std::string gitee() {
  return value_of(QOB_GITEE);
}

std::string repository() {
  return value_of(QOB_REPOSITORY);
}

std::string gitee_repository() {
  return value_of(QOB_GITEE_REPOSITORY);
}

Strings orvik_mirrors() {
  // The order matters, since the first entry is the default mirror.
  return list_of(QOB_ORVIK_MIRRORS, {github(), value_of(QOB_CHINA_GIT_SERVER)});
}

Strings tools_mirrors() {
  // The two download servers offer these files under `/github_assets`, which is therefore part of
  // the mirror's address.
  return list_of(QOB_TOOLS_MIRRORS, {github(), download_server() + "/github_assets",
                                     value_of(QOB_CHINA_DOWNLOAD_SERVER) + "/github_assets"});
}

Strings pypi_mirrors() {
  return list_of(QOB_PYPI_MIRRORS,
                 {"https://pypi.org/simple", "https://mirrors.aliyun.com/pypi/simple",
                  "https://pypi.tuna.tsinghua.edu.cn/simple", "https://pypi.mirrors.ustc.edu.cn/simple"});
}

std::string default_orvik_mirror() {
  // `front` needs a list with an entry, which `list_of` provides as long as `usual` is not empty.
  // The two defaults below rest on the same rule.
  return orvik_mirrors().front();
}

std::string default_tools_mirror() {
  return tools_mirrors().front();
}

std::string default_pypi_mirror() {
  return pypi_mirrors().front();
}

PythonArchive python_archive() {
  // With the constants above, this gives
  // "cpython-3.11.15+20260414-x86_64-pc-windows-msvc-install_only.tar.gz".
  const std::string name =
      fmt::format("cpython-{}+{}-x86_64-pc-windows-msvc-install_only.tar.gz", kPythonVersion, kPythonBuild);
  return {
      .file_name = name,
      .sha256 = value_of(QOB_PYTHON_SHA256),
      .urls = {fmt::format("{}/dl/qob/tools/python/{}", download_server(), name),
               fmt::format("{}/astral-sh/python-build-standalone/releases/download/{}/{}", github(), kPythonBuild,
                           name)},
  };
}

std::string insights_connection() {
  // `value_of` would turn an empty variable back into the built-in value, so the variable is read
  // directly. The text is not trimmed either.
  return environment_variable(QOB_INSIGHTS_CONNECTION.variable).value_or(std::string(QOB_INSIGHTS_CONNECTION.built_in));
}

std::string insights_endpoint() {
  return value_of(QOB_INSIGHTS_ENDPOINT);
}

Result<void> check_given_addresses() {
  // The repository settings are not among these, as they hold an owner and a name and no address.
  for (const auto* server : {&QOB_DOWNLOAD_SERVER, &QOB_CHINA_DOWNLOAD_SERVER, &QOB_CHINA_GIT_SERVER, &QOB_GITHUB,
                             &QOB_GITHUB_RAW, &QOB_GITHUB_API, &QOB_GITEE, &QOB_INSIGHTS_ENDPOINT}) {
    // The context puts the variable's name into the error, so that the user knows which one to
    // correct.
    QOB_CHECK(check_address(value_of(*server)).map_error(context("{}", server->variable)));
  }
  for (const auto* list : {&QOB_ORVIK_MIRRORS, &QOB_TOOLS_MIRRORS, &QOB_PYPI_MIRRORS}) {
    QOB_CHECK(check_entries_of(*list));
  }
  return {};
}

}  // namespace qob::addresses
