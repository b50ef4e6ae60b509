#include "net/netrc.hpp"

#include "base/text.hpp"
#include "host/folders.hpp"
#include "host/host.hpp"

namespace qob {
namespace {

/// Hands out the words of a netrc file one by one.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : rest_(text) {}

  /// Absent at the end of the text.
  std::optional<std::string> next() {
    rest_ = trim_start(rest_);
    if (rest_.empty()) {
      return std::nullopt;
    }
    return rest_.front() == '"' ? quoted() : plain();
  }

  /// A "#" where a keyword belongs starts a comment; a password may begin with one.
  std::optional<std::string> next_keyword() {
    while (true) {
      rest_ = trim_start(rest_);
      if (!rest_.starts_with('#')) {
        return next();
      }
      skip_line();
    }
  }

  /// The body of a macro ends at the first empty line.
  void skip_macro() {
    skip_line();
    while (!rest_.empty() && !trim(rest_.substr(0, rest_.find('\n')), " \t\r").empty()) {
      skip_line();
    }
  }

 private:
  void skip_line() {
    const auto end = rest_.find('\n');
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  }

  std::string plain() {
    const auto end = std::min(rest_.find_first_of(kWhiteSpace), rest_.size());
    std::string word(rest_.substr(0, end));
    rest_.remove_prefix(end);
    return word;
  }

  /// As curl reads it: a backslash takes the next character as it is, or stands for a line break, return or tab.
  std::string quoted() {
    std::string word;
    std::size_t at = 1;
    for (; at < rest_.size() && rest_[at] != '"'; ++at) {
      if (rest_[at] != '\\' || at + 1 == rest_.size()) {
        word += rest_[at];
        continue;
      }
      switch (const char escaped = rest_[++at]) {
        case 'n': word += '\n'; break;
        case 'r': word += '\r'; break;
        case 't': word += '\t'; break;
        default: word += escaped;
      }
    }
    rest_.remove_prefix(std::min(at + 1, rest_.size()));
    return word;
  }

  std::string_view rest_;
};

struct Entry {
  /// Absent for the `default` entry.
  std::optional<std::string> machine;
  std::optional<std::string> user;
  std::string password;
};

/// Reads the entry whose first keyword has just been read, up to the next one's, and returns that keyword.
std::optional<std::string> read_entry(Tokens& tokens, Entry& entry) {
  while (auto keyword = tokens.next_keyword()) {
    if (*keyword == "machine" || *keyword == "default") {
      return keyword;
    }
    if (*keyword == "macdef") {
      tokens.skip_macro();
    } else if (*keyword == "login") {
      entry.user = tokens.next();
    } else if (*keyword == "password") {
      entry.password = tokens.next().value_or("");
    } else if (*keyword == "account") {
      (void)tokens.next();
    }
  }
  return std::nullopt;
}

bool serves(const Entry& entry, std::string_view host, std::string_view user) {
  const bool right_host = !entry.machine || equals_ignoring_case(*entry.machine, host);
  return right_host && entry.user && (user.empty() || *entry.user == user);
}

}  // namespace

std::optional<Login> netrc_login(std::string_view text, std::string_view host, std::string_view user) {
  Tokens tokens(text);
  std::optional<Login> fallback;
  auto keyword = tokens.next_keyword();
  while (keyword) {
    Entry entry;
    if (*keyword == "machine") {
      entry.machine = tokens.next().value_or("");
    } else if (*keyword == "macdef") {
      tokens.skip_macro();
    }
    const bool is_default = *keyword == "default";
    keyword = read_entry(tokens, entry);
    if (entry.machine && serves(entry, host, user)) {
      return Login{.user = *entry.user, .password = entry.password};
    }
    if (is_default && !fallback && serves(entry, host, user)) {
      fallback = Login{.user = *entry.user, .password = entry.password};
    }
  }
  return fallback;
}

namespace {

std::string_view netrc_file_name() {
  return on_windows() ? "_netrc" : ".netrc";
}

}  // namespace

std::optional<Path> netrc_file() {
  const auto home = home_directory();
  if (!home) {
    return std::nullopt;
  }
  return *home / netrc_file_name();
}

Path shown_netrc_file() {
  return netrc_file().value_or(netrc_file_name());
}

}  // namespace qob
