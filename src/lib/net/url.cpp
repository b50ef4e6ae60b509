#include "net/url.hpp"

#include <memory>

#include "base/text.hpp"
#include "base/translate.hpp"
#include "net/libcurl.hpp"

namespace qob {
namespace {

using ParsedUrl = std::unique_ptr<CURLU, decltype(curl_url_cleanup)>;

std::optional<std::string> optional_part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  const auto code = curl_url_get(url, part, &text, flags);
  const std::unique_ptr<char, decltype(curl_free)> owned(text, curl_free);
  return code == CURLUE_OK && text ? std::optional<std::string>(text) : std::nullopt;
}

/// Empty when the URL has no such part.
std::string part_of(CURLU* url, CURLUPart part, unsigned flags = 0) {
  return optional_part(url, part, flags).value_or("");
}

/// The user information as libcurl reads it, spelt as it was written; absent when the URL has none.
std::optional<std::string> user_information(CURLU* url) {
  const auto user = optional_part(url, CURLUPART_USER);
  const auto options = optional_part(url, CURLUPART_OPTIONS);
  const auto password = optional_part(url, CURLUPART_PASSWORD);
  if (!user && !options && !password) {
    return std::nullopt;
  }
  return fmt::format("{}{}{}", user.value_or(""), options ? ";" + *options : "", password ? ":" + *password : "");
}

/// libcurl ends the authority of an address at the first "/", "?" or "#", and takes the spaces before it along.
constexpr std::string_view kAuthorityEnds = "/?#";

/// What follows the first ":" of an authority, up to where a blank or a quote ends an address in a text.
std::optional<std::string_view> port_in(std::string_view authority) {
  const auto halves = split_once(authority, ":");
  if (!halves) {
    return std::nullopt;
  }
  return halves->second.substr(0, halves->second.find_first_of(" \t\r\n'\"`)]}>,;"));
}

/// An authority whose "port" is no number: a "/", "?" or "#" in a password cut it short, or the end of a line.
bool is_cut_short(std::string_view authority) {
  const auto port = port_in(authority);
  return port && authority.find_first_of("@[") == std::string_view::npos && !parse_number<std::uint16_t>(*port);
}

/// The user information at the start of what follows a "://", with its "@"; empty when there is none. For what is
/// shown, also what a login cut short leaves of it where no "@" follows; an address without one is stored as it is.
std::string_view credentials_in(std::string_view rest, bool for_showing = false) {
  const auto authority = rest.substr(0, rest.find_first_of(kAuthorityEnds));
  const auto first_line = authority.substr(0, authority.find_first_of("\r\n"));
  auto at = first_line.rfind('@');
  if (at == std::string_view::npos) {
    at = authority.rfind('@');  // libcurl refuses a line break in a login, but what shows one must hide all of it.
  }
  if (at == std::string_view::npos && is_cut_short(first_line)) {
    // The error that refuses such an address quotes it, so the rest of the password lies further on. Where nothing
    // of it follows, as in the line that a reader quotes from a file, the part that is there is hidden.
    at = rest.substr(0, rest.find("://")).rfind('@');
    if (at == std::string_view::npos && for_showing && !port_in(first_line)->empty()) {
      return first_line;
    }
  }
  return at == std::string_view::npos ? std::string_view() : rest.substr(0, at + 1);
}

struct CredentialSpan {
  std::size_t begin;
  std::size_t size;
};

constexpr std::string_view kSchemeCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";

/// Where what follows the "://" of `address` begins, when a scheme stands before it.
std::optional<std::size_t> after_scheme(std::string_view address) {
  const auto scheme_end = address.find("://");
  const bool is_scheme = scheme_end != std::string_view::npos &&
                         address.substr(0, scheme_end).find_first_not_of(kSchemeCharacters) == std::string_view::npos;
  return is_scheme ? std::optional(scheme_end + 3) : std::nullopt;
}

/// Where the user information of each URL in `text` stands, "@" included.
std::vector<CredentialSpan> credential_spans(std::string_view text, bool for_showing) {
  std::vector<CredentialSpan> spans;
  const char* const start = text.data();
  while (const auto around = split_once(text, "://")) {
    text = around->second;
    if (const auto credentials = credentials_in(text, for_showing); !credentials.empty()) {
      spans.push_back({static_cast<std::size_t>(credentials.data() - start), credentials.size()});
      text.remove_prefix(credentials.size());
    }
  }
  return spans;
}

/// `text` from `begin` to `end` with "***" for the part of each span there, and the "@" of a span that ends there.
std::string replaced_in(std::string_view text, const std::vector<CredentialSpan>& spans, std::size_t begin,
                        std::size_t end) {
  std::string shown;
  std::size_t next = begin;
  for (const auto& span : spans) {
    const std::size_t span_end = span.begin + span.size;
    if (span_end <= next || span.begin >= end) {
      continue;
    }
    shown.append(text.substr(next, std::max(span.begin, next) - next)).append("***");
    // What a login cut short leaves has no "@" to stand for.
    if (span_end <= end && text[span_end - 1] == '@') {
      shown += '@';
    }
    next = std::min(span_end, end);
  }
  return shown.append(text.substr(next, end - next));
}

/// `text` with "***@" for the user information of every URL in it, or with none of it.
std::string replace_credentials(std::string_view text, bool for_showing) {
  const auto spans = credential_spans(text, for_showing);
  if (for_showing) {
    return replaced_in(text, spans, 0, text.size());
  }
  std::string kept;
  std::size_t next = 0;
  for (const auto& span : spans) {
    kept.append(text.substr(next, span.begin - next));
    next = span.begin + span.size;
  }
  return kept.append(text.substr(next));
}

/// For an address that libcurl refuses, or that is not what it seems: all that may be a login hidden, up to the last
/// "@".
std::string hidden_up_to_last_at(std::string_view address) {
  const auto at = address.rfind('@');
  if (at == std::string_view::npos) {
    return replace_credentials(address, true);
  }
  const auto start = after_scheme(address.substr(0, at)).value_or(0);
  return fmt::format("{}***{}", address.substr(0, start), address.substr(at));
}

/// Whether `character` cannot stand as it is in a login: libcurl refuses it there, or reads it otherwise.
bool needs_encoding_in_login(unsigned char character) {
  return character < 0x20 || character == 0x7F || character == '@' ||
         kAuthorityEnds.find(static_cast<char>(character)) != std::string_view::npos;
}

/// What no login carries whole, as it is or percent-encoded: libcurl refuses a NUL in one, which libgit2 takes for its
/// end and git sends as "%00"; git refuses a line feed, and a carriage return where it hands the login to a helper.
constexpr std::string_view kUnsendableInLogin("\0\n\r", 3);

bool is_unsendable(char character) {
  return kUnsendableInLogin.find(character) != std::string_view::npos;
}

std::optional<unsigned> hex_digit(char digit) {
  const auto found = std::string_view("0123456789abcdef0123456789ABCDEF").find(digit);
  return found == std::string_view::npos ? std::nullopt : std::optional(static_cast<unsigned>(found % 16));
}

/// The byte for which an escape, "%" and two hexadecimal digits, stands at the start of `text`.
std::optional<char> escape_at(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') {
    return std::nullopt;
  }
  const auto high = hex_digit(text[1]);
  const auto low = hex_digit(text[2]);
  return high && low ? std::optional(static_cast<char>(*high * 16 + *low)) : std::nullopt;
}

/// `text` with each escape decoded, as libcurl decodes a login, but without refusing any byte; any other "%" stays.
std::string percent_decoded(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const auto escaped = escape_at(text);
    decoded += escaped.value_or(text[0]);
    text.remove_prefix(escaped ? 3 : 1);
  }
  return decoded;
}

/// Each character of `login` that no login carries, and each escape that stands for one, as they are written.
Strings unsendable_in(std::string_view login) {
  Strings found;
  for (std::size_t i = 0; i < login.size(); ++i) {
    const auto escaped = escape_at(login.substr(i));
    std::string shown;
    if (is_unsendable(login[i])) {
      shown = fmt::format("'{}'", printable(login.substr(i, 1)));
    } else if (escaped && is_unsendable(*escaped)) {
      shown = login.substr(i, 3);
    }
    if (!shown.empty() && !contains(found, shown)) {
      found.push_back(std::move(shown));
    }
  }
  return found;
}

/// The login of `address` as it is written, with its ":": what stands between its scheme and its last "@".
std::optional<std::string_view> written_login(std::string_view address) {
  const auto at = address.rfind('@');
  const auto start = after_scheme(address.substr(0, at));
  return start ? std::optional(address.substr(*start, at - *start)) : std::nullopt;
}

/// Refuses a login of `address` that holds what cannot be sent, or a character which needs encoding there, or one of
/// `also_refused`, with the way to write it.
Result<void> check_login_characters(std::string_view address, std::string_view also_refused) {
  const auto login = written_login(address);
  if (!login) {
    return {};
  }
  const std::string and_word = translate("login.and");
  if (const auto unsendable = unsendable_in(*login); !unsendable.empty()) {
    return fail(translate("login.unsendable",
                          {{"address", hidden_up_to_last_at(address)}, {"characters", join(unsendable, and_word)}}));
  }
  std::string found;
  for (const char character : *login) {
    if ((needs_encoding_in_login(character) || also_refused.find(character) != std::string_view::npos) &&
        found.find(character) == std::string::npos) {
      found += character;
    }
  }
  if (found.empty()) {
    return {};
  }
  Strings shown;
  Strings codes;
  for (const char character : found) {
    shown.push_back(fmt::format("'{}'", printable(std::string_view(&character, 1))));
    codes.push_back(fmt::format("%{:02X}", static_cast<unsigned char>(character)));
  }
  return fail(translate(found.size() == 1 ? "login.must_be_encoded.one" : "login.must_be_encoded.many",
                        {{"address", hidden_up_to_last_at(address)},
                         {"characters", join(shown, and_word)},
                         {"codes", join(codes, and_word)}}));
}

Result<ParsedUrl> parse_with_libcurl(std::string_view text) {
  QOB_CHECK(load_libcurl());
  ParsedUrl parsed(curl_url(), curl_url_cleanup);
  const auto code = curl_url_set(parsed.get(), CURLUPART_URL, std::string(trim(text)).c_str(),
                                 CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE);
  if (code != CURLUE_OK) {
    return fail(translate("login.invalid_address",
                          {{"address", hidden_up_to_last_at(text)}, {"error", curl_url_strerror(code)}}));
  }
  return parsed;
}

/// Whether `piece` of a list can only go on with the login of the entry before: it has an "@" before any "://", or
/// that entry is what a login cut short leaves.
bool continues_login(std::string_view before, std::string_view piece) {
  const auto at = piece.find('@');
  if (at != std::string_view::npos && piece.substr(0, at).find("://") == std::string_view::npos) {
    return true;
  }
  const auto address = trim(before);
  const auto start = after_scheme(address);
  return start && address.find('@') == std::string_view::npos &&
         is_cut_short(address.substr(*start, address.find_first_of(kAuthorityEnds, *start) - *start));
}

}  // namespace

Strings split_address_list(std::string_view list) {
  Strings entries;
  for (auto& piece : split(list, ",")) {
    if (!entries.empty() && continues_login(entries.back(), piece)) {
      entries.back().append(",").append(piece);
    } else {
      entries.push_back(std::move(piece));
    }
  }
  return entries;
}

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
    return fail("invalid URL '{}': it has no host", hidden_up_to_last_at(text));
  }
  return url;
}

Result<std::string> get_base_url(std::string_view url) {
  QOB_TRY(const auto parsed, parse_url(url));
  return parsed.origin();
}

Result<void> check_address(std::string_view address, std::string_view also_refused) {
  if (address.find('@') == std::string_view::npos) {
    return {};  // libcurl reads a login only before an "@", and what is no address here is refused where it is used.
  }
  const auto parsed = parse_with_libcurl(address);
  if (!parsed || user_information(parsed->get())) {
    QOB_CHECK(check_login_characters(address, also_refused));
  }
  if (address.find('\0') != std::string_view::npos) {
    return fail(translate("login.nul_in_address", {{"address", hidden_up_to_last_at(address)}}));
  }
  if (!parsed) {
    return fail(parsed.error());
  }
  // libcurl also takes one slash or three after the scheme, and a "://" further on is no place to look for a login.
  const auto scheme_and_rest = split_once(address, "://");
  const auto rest = scheme_and_rest ? scheme_and_rest->second : std::string_view();
  const bool is_after_scheme =
      scheme_and_rest && to_lower(trim_start(scheme_and_rest->first)) == part_of(parsed->get(), CURLUPART_SCHEME);
  auto found = credentials_in(rest);
  found = found.substr(0, found.ends_with('@') ? found.size() - 1 : found.size());
  if (!is_after_scheme || user_information(parsed->get()).value_or("") != found) {
    return fail(translate("login.unclear", {{"address", hidden_up_to_last_at(address)}}));
  }
  const auto after_authority = rest.find_first_of(kAuthorityEnds);
  if (after_authority != std::string_view::npos && rest.find('@', after_authority) != std::string_view::npos) {
    return fail(translate("login.at_after_host", {{"address", hidden_up_to_last_at(address)}}));
  }
  return {};
}

std::string hide_credentials(std::string_view text) {
  return replace_credentials(text, true);
}

std::string hide_credentials_in_part(std::string_view text, std::size_t begin, std::size_t end) {
  return hide_credentials(replaced_in(text, credential_spans(text, true), begin, std::min(end, text.size())));
}

std::string without_credentials(std::string_view text) {
  return replace_credentials(text, false);
}

std::optional<Login> login_in(std::string_view url) {
  const auto parsed = parse_with_libcurl(url);
  if (!parsed || without_credentials(url) == url) {
    return std::nullopt;
  }
  // libcurl's own decoding refuses every control character, which would leave that part empty, where a request, pip
  // and git all send a tab or an escape: an address with what none of them can send is refused before.
  Login login{.user = percent_decoded(part_of(parsed->get(), CURLUPART_USER)),
              .password = percent_decoded(part_of(parsed->get(), CURLUPART_PASSWORD))};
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
  auto joined = fmt::format("{}://{}{}", to->first, credentials_in(from->second), to->second);
  const auto origin = get_base_url(source);
  return origin && get_base_url(joined).value_or("") == *origin ? joined : url;
}

}  // namespace qob
