#include <memory>

#include "fuzzing.hpp"
#include "net/libcurl.hpp"
#include "net/url.hpp"

namespace qob::fuzz {
namespace {

/// The user name, options and password that libcurl finds in `address`, read as qob's requests read it.
std::optional<std::string> login_that_libcurl_finds(std::string_view address) {
  const std::unique_ptr<CURLU, decltype(curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  const auto flags = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE;
  if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(trim(address)).c_str(), flags) != CURLUE_OK) {
    return std::nullopt;
  }
  std::optional<std::string> login;
  for (const auto part : {CURLUPART_USER, CURLUPART_OPTIONS, CURLUPART_PASSWORD}) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), part, &text, 0) == CURLUE_OK && text) {
      login = login.value_or("") + text + "\n";
    }
    curl_free(text);
  }
  return login;
}

/// An empty user name is no secret, and is kept as it is.
bool is_empty(const std::optional<std::string>& login) {
  return !login || login->find_first_not_of('\n') == std::string::npos;
}

}  // namespace

void try_input(std::string_view input) {
  require(load_libcurl().has_value(), "libcurl loads");
  if (!check_address(input)) {
    return;
  }
  const std::string stored = without_credentials(input);
  require(is_empty(login_that_libcurl_finds(stored)),
          "an accepted address keeps no part of its login once it is left out");
  require(get_base_url(stored).value_or("") == get_base_url(input).value_or(""),
          "leaving the login out keeps the server");
  const auto shown = login_that_libcurl_finds(hide_credentials(input));
  require(is_empty(shown) || *shown == "***\n", "an accepted address shows nothing of its login but the stars");
}

}  // namespace qob::fuzz
