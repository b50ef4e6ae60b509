#include "net/url.hpp"

#include <memory>

#include "base/text.hpp"
#include "net/libcurl.hpp"

namespace qob {
namespace {

using ParsedUrl = std::unique_ptr<CURLU, decltype(curl_url_cleanup)>;

/// Empty when the URL has no such part.
std::string part_of(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  curl_url_get(url, part, &text, flags);
  const std::unique_ptr<char, decltype(curl_free)> owned(text, curl_free);
  return text ? text : "";
}

/// The user name and password at the start of what follows a "://", without their "@"; empty when there are none.
std::string_view credentials_in(std::string_view rest) {
  const auto word = rest.substr(0, rest.find_first_of(kWhiteSpace));
  const auto authority = word.substr(0, word.find('/'));
  // A "/" in a password spoils the address, and the error that says so quotes it. Its "port" gives it away.
  const auto halves = split_once(authority, ":");
  const bool spoilt =
      halves && authority.find_first_of("@[") == std::string_view::npos && !parse_number<std::uint16_t>(halves->second);
  const auto at = (spoilt ? word : authority).rfind('@');
  return rest.substr(0, at == std::string_view::npos ? 0 : at);
}

/// `text` with `replacement` for the user information of every URL in it, "@" included.
std::string replace_credentials(std::string_view text, std::string_view replacement) {
  std::string shown;
  while (const auto around = split_once(text, "://")) {
    shown.append(around->first).append("://");
    text = around->second;
    if (const auto credentials = credentials_in(text); !credentials.empty()) {
      shown += replacement;
      text.remove_prefix(credentials.size() + 1);
    }
  }
  return shown.append(text);
}

Result<ParsedUrl> parse_with_libcurl(std::string_view text) {
  QOB_CHECK(load_libcurl());
  ParsedUrl parsed(curl_url(), curl_url_cleanup);
  const auto code = curl_url_set(parsed.get(), CURLUPART_URL, std::string(trim(text)).c_str(),
                                 CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE);
  if (code != CURLUE_OK) {
    return fail("invalid URL '{}': {}", hide_credentials(text), curl_url_strerror(code));
  }
  return parsed;
}

}  // namespace

std::string Url::origin() const {
  return port ? fmt::format("{}://{}:{}", scheme, host, *port) : fmt::format("{}://{}", scheme, host);
}

Result<Url> parse_url(std::string_view text) {
  QOB_TRY(const auto parsed, parse_with_libcurl(text));
  Url url{.scheme = to_lower(part_of(parsed.get(), CURLUPART_SCHEME)),
          .host = to_lower(part_of(parsed.get(), CURLUPART_HOST)),
          .port = parse_number<std::uint16_t>(part_of(parsed.get(), CURLUPART_PORT, CURLU_NO_DEFAULT_PORT)),
          .path = part_of(parsed.get(), CURLUPART_PATH)};
  if (url.host.empty()) {
    return fail("invalid URL '{}': it has no host", hide_credentials(text));
  }
  return url;
}

Result<std::string> get_base_url(std::string_view url) {
  QOB_TRY(const auto parsed, parse_url(url));
  return parsed.origin();
}

std::string hide_credentials(std::string_view text) {
  return replace_credentials(text, "***@");
}

std::string without_credentials(std::string_view text) {
  return replace_credentials(text, "");
}

std::optional<Login> login_in(std::string_view url) {
  const auto parsed = parse_with_libcurl(url);
  if (!parsed || without_credentials(url) == url) {
    return std::nullopt;
  }
  Login login{.user = part_of(parsed->get(), CURLUPART_USER, CURLU_URLDECODE),
              .password = part_of(parsed->get(), CURLUPART_PASSWORD, CURLU_URLDECODE)};
  return login.user.empty() && login.password.empty() ? std::nullopt : std::optional(login);
}

std::string with_login(std::string_view url, const Login& login) {
  const auto parsed = parse_with_libcurl(url);
  if (!parsed) {
    return std::string(url);
  }
  curl_url_set(parsed->get(), CURLUPART_USER, login.user.c_str(), CURLU_URLENCODE);
  curl_url_set(parsed->get(), CURLUPART_PASSWORD, login.password.c_str(), CURLU_URLENCODE);
  return part_of(parsed->get(), CURLUPART_URL);
}

std::string with_credentials_of(std::string_view source, const std::string& url) {
  const auto from = split_once(source, "://");
  const auto to = split_once(url, "://");
  if (!from || !to || credentials_in(from->second).empty() || !credentials_in(to->second).empty()) {
    return url;
  }
  auto joined = fmt::format("{}://{}@{}", to->first, credentials_in(from->second), to->second);
  const auto origin = get_base_url(source);
  return origin && get_base_url(joined).value_or("") == *origin ? joined : url;
}

}  // namespace qob
