#include "net/login.hpp"

#include <atomic>

#include "base/log.hpp"
#include "host/files.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

std::atomic<bool> given_credentials = false;

std::optional<Login> login_in_netrc(const Url& url, std::string_view user) {
  const auto file = netrc_file();
  if (!file || !exists(*file)) {
    return std::nullopt;
  }
  const auto text = read_file(*file);
  if (!text) {
    log::debug("Cannot read {}: {}", *file, text.error());
    return std::nullopt;
  }
  return netrc_login(*text, url.host, user);
}

}  // namespace

std::optional<Login> login_for(std::string_view url) {
  const auto parsed = parse_url(url);
  if (!parsed) {
    return std::nullopt;
  }
  auto given = login_in(url);
  // A token often stands where the user name belongs.
  given_credentials = given_credentials || given.has_value();
  if (given && !given->password.empty()) {
    return given;
  }
  // A user name alone asks the file for its password.
  if (auto stored = login_in_netrc(*parsed, given ? given->user : "")) {
    return stored;
  }
  return given;
}

bool was_given_credentials() {
  return given_credentials;
}

}  // namespace qob
