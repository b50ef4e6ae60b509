#include "net/url.hpp"

#include <curl/curl.h>

#include <memory>

#include "base/text.hpp"

namespace qob {
namespace {

/// Empty when the URL has no such part.
std::string part_of(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  curl_url_get(url, part, &text, flags);
  const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
  return text ? text : "";
}

}  // namespace

std::string Url::origin() const {
  return port ? fmt::format("{}://{}:{}", scheme, host, *port) : fmt::format("{}://{}", scheme, host);
}

Result<Url> parse_url(std::string_view text) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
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
    const auto authority = text.substr(0, text.find_first_of("/ \t\r\n"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
      shown += "***";
      text.remove_prefix(at);
    }
  }
  return shown.append(text);
}

}  // namespace qob
