#include <memory>

#include "fuzzing.hpp"
#include "net/libcurl.hpp"
#include "net/url.hpp"

namespace qob::fuzz {
namespace {

/// The user name, options and password that libcurl finds in `address`, as qob's requests read it, and spelt as they
/// stand there.
std::optional<std::string> login_that_libcurl_finds(std::string_view address) {
  const std::unique_ptr<CURLU, decltype(curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  const auto flags = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE;
  if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(trim(address)).c_str(), flags) != CURLUE_OK) {
    return std::nullopt;
  }
  std::optional<std::string> login;
  for (const auto& [part, mark] :
       {std::pair{CURLUPART_USER, ""}, {CURLUPART_OPTIONS, ";"}, {CURLUPART_PASSWORD, ":"}}) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), part, &text, 0) == CURLUE_OK && text) {
      login = login.value_or("") + mark + text;
    }
    curl_free(text);
  }
  return login;
}

/// The address as an error quotes it, without the wording after it, which may hold an "@" by chance.
std::string_view quoted_in(std::string_view error) {
  for (const std::string_view wording : {"' from the rest", "' has an '@'", "' holds '", "': "}) {
    error = error.substr(0, error.find(wording));
  }
  return error;
}

/// An empty user name is no secret, and is kept as it is.
bool is_empty(const std::optional<std::string>& login) {
  return !login || login->find_first_not_of(";:") == std::string::npos;
}

}  // namespace

void try_input(std::string_view input) {
  require(load_libcurl().has_value(), "libcurl loads");
  const auto login = login_that_libcurl_finds(input);
  const auto checked = check_address(input);
  if (!checked) {
    // Its error shows what was refused, with all that may be a login hidden. A login of stars and quotes alone can
    // look like the stars that hide it.
    require(is_empty(login) || login->find_first_not_of("*:/'") == std::string::npos ||
                quoted_in(checked.error().message).find(*login + "@") == std::string_view::npos,
            "a refused address shows nothing of its login");
    return;
  }
  const std::string stored = without_credentials(input);
  require(is_empty(login_that_libcurl_finds(stored)),
          "an accepted address keeps no part of its login once it is left out");
  require(get_base_url(stored).value_or("") == get_base_url(input).value_or(""),
          "leaving the login out keeps the server");
  const auto shown = login_that_libcurl_finds(hide_credentials(input));
  require(is_empty(shown) || *shown == "***", "an accepted address shows nothing of its login but the stars");
}

}  // namespace qob::fuzz
