#include "net/url.hpp"

#include <memory>

#include "base/text.hpp"
#include "net/libcurl.hpp"

namespace qob {
namespace {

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

}  // namespace

std::string Url::origin() const {
  return port ? fmt::format("{}://{}:{}", scheme, host, *port) : fmt::format("{}://{}", scheme, host);
}

Result<Url> parse_url(std::string_view text) {
  QOB_CHECK(load_libcurl());
  const std::unique_ptr<CURLU, decltype(curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  const auto code = curl_url_set(parsed.get(), CURLUPART_URL, std::string(trim(text)).c_str(),
                                 CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE);
  if (code != CURLUE_OK) {
    return fail("invalid URL '{}': {}", hide_credentials(text), curl_url_strerror(code));
  }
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
  std::string shown;
  while (const auto around = split_once(text, "://")) {
    shown.append(around->first).append("://");
    text = around->second;
    if (const auto credentials = credentials_in(text); !credentials.empty()) {
      shown += "***";
      text.remove_prefix(credentials.size());
    }
  }
  return shown.append(text);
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
