#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"

namespace qob {

/// The pieces of an absolute URL, without its user information, query and fragment.
struct Url {
  /// In lower case, as is the host.
  std::string scheme;
  std::string host;
  /// Absent when it is the default of the scheme.
  std::optional<std::uint16_t> port;
  /// Starts with "/".
  std::string path;

  /// "https://example.org:8443".
  [[nodiscard]] std::string origin() const;
};

/// A user name and password for one server.
struct Login {
  std::string user;
  std::string password;

  friend bool operator==(const Login&, const Login&) = default;
};

/// Fails unless `text` is an absolute URL with a host.
Result<Url> parse_url(std::string_view text);

/// The origin of `url`.
Result<std::string> get_base_url(std::string_view url);

/// Succeeds when `address` holds no "@", or when libcurl takes it and finds its login, if any, just where
/// `hide_credentials` and `without_credentials` find it, so that neither can leave a part of it. An address that the
/// user gives is checked before it is stored, shown or contacted. A login that holds what no login can carry to every
/// program that gets it, a NUL, line feed or carriage return as it is or percent-encoded, is refused; one that holds
/// a character which libcurl would refuse or read otherwise there, or one of `also_refused`, is refused with the
/// percent-encoding to write instead.
Result<void> check_address(std::string_view address, std::string_view also_refused = {});

/// The entries of a list of addresses separated by commas, as they are written. A comma in a login does not part them,
/// so that what shows such an entry hides all of its login, and `check_address` with "," refuses it.
Strings split_address_list(std::string_view list);

/// For log lines and errors: `text` with "***" for the user name and password of every URL in it.
std::string hide_credentials(std::string_view text);

/// The part of `text` from `begin` to `end`, hidden as `hide_credentials` hides all of `text`: for a line that is
/// quoted from a file, which may hold the rest of a login that began on a line before.
std::string hide_credentials_in_part(std::string_view text, std::size_t begin, std::size_t end);

/// `text` without the user name and password of any URL in it, for what is stored or handed to another program.
std::string without_credentials(std::string_view text);

/// The user name and password in `url`, decoded, control characters too; absent when it has none or is no URL.
std::optional<Login> login_in(std::string_view url);

/// `url` with `login` in place of any user information; as it is when it is no URL.
std::string with_login(std::string_view url, const Login& login);

/// `url` with the user name and password of `source`, when it has none and both have the same origin; else as it is.
std::string with_credentials_of(std::string_view source, const std::string& url);

}  // namespace qob
