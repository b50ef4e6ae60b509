#include "net/login.hpp"

#include <atomic>
#include <map>

#include "base/log.hpp"
#include "host/files.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

/// One address per line, each with only its origin and login. The environment is for its owner alone to read, which a
/// file or a command line is not.
constexpr const char* kHandoverVariable = "QOB_MIRROR_LOGINS";

/// Read, group and others.
constexpr unsigned kReadableByOthers = 0044;

std::atomic<bool> given_credentials = false;
std::atomic<bool> warned_of_readable_netrc = false;

/// By origin, as found when first asked; the variable is gone from then on.
const std::map<std::string, Login>& handed_over_logins() {
  static const auto logins = [] {
    std::map<std::string, Login> found;
    const auto handed_over = environment_variable(kHandoverVariable);
    if (!handed_over) {
      return found;  // Reading an address would load libcurl in every run.
    }
    remove_environment_variable(kHandoverVariable);
    for (const auto& line : split_words(*handed_over, "\n")) {
      const auto origin = get_base_url(line);
      if (auto login = login_in(line); origin && login) {
        found.emplace(*origin, std::move(*login));
      }
    }
    return found;
  }();
  return logins;
}

std::optional<Login> handed_over_login(std::string_view url) {
  const auto origin = get_base_url(url);
  const auto& logins = handed_over_logins();
  const auto found = origin ? logins.find(*origin) : logins.end();
  return found == logins.end() ? std::nullopt : std::optional(found->second);
}

/// Once a run: the file serves on, but its owner is to know that its passwords are not theirs alone.
void warn_when_readable_by_others(const Path& file) {
  const auto status = file_status(file);
  if (!status || (status->mode & kReadableByOthers) == 0 || warned_of_readable_netrc.exchange(true)) {
    return;
  }
  log::warn("{} can be read by other users (mode {:04o}); its passwords are safe only with mode 0600", file,
            status->mode & 07777);
}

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
  auto login = netrc_login(*text, url.host, user);
  if (login) {
    warn_when_readable_by_others(*file);
  }
  return login;
}

}  // namespace

std::optional<Login> login_for(std::string_view url) {
  const auto parsed = parse_url(url);
  if (!parsed) {
    return std::nullopt;
  }
  auto given = login_in(url);
  if (!given) {
    given = handed_over_login(url);
  }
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

Variables login_handover(const Strings& addresses) {
  Strings lines;
  for (const auto& address : addresses) {
    const auto origin = get_base_url(address);
    if (const auto login = login_in(address); origin && login) {
      lines.push_back(with_login(*origin, *login));
    }
  }
  return lines.empty() ? Variables() : Variables{{kHandoverVariable, join(lines, "\n")}};
}

void take_handed_over_logins() {
  handed_over_logins();
}

}  // namespace qob
