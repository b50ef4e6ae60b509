/*
 * Checks settings before they are stored or logged, and takes the logins out of the mirrors. Texts
 * are tested by one overload for each kind of value, which `check_storable` reaches through the
 * field table; mirrors go through a table of their own that checking and stripping share.
 */
#include "settings/fields.hpp"

#include <algorithm>

#include "net/addresses.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

bool is_storable(bool /*flag*/) {
  return true;
}

bool is_storable(const std::string& text) {
  return is_valid_utf8(text);
}

bool is_storable(const Path& path) {
  return is_valid_utf8(path.text());
}

bool is_storable(const Strings& list) {
  return std::ranges::all_of(list, is_valid_utf8);
}

// The version names are written as keys, so they must be UTF-8 just like the items of the lists.
bool is_storable(const ListsPerVersion& lists) {
  return std::ranges::all_of(lists,
                             [](const auto& entry) { return is_storable(entry.first) && is_storable(entry.second); });
}

struct AddressField {
  std::string_view name;
  std::optional<std::string> Settings::*field;
};

// A mirror that has no line here is neither checked nor stripped of its login. The name goes into
// the error as its context.
constexpr AddressField kAddressFields[] = {
    {"mirror", &Settings::mirror}, {"orvik_mirror", &Settings::orvik_mirror}, {"pypi_mirror", &Settings::pypi_mirror}};

}  // namespace

Result<void> check_address_fields(const Settings& settings) {
  for (const auto& [name, field] : kAddressFields) {
    if (const auto& address = settings.*field) {
      QOB_CHECK(check_address(*address).map_error(context("{}", name)));
    }
  }
  return {};
}

Result<void> check_storable(const Settings& settings) {
  QOB_CHECK(try_each_field(settings, [](std::string_view, const auto& value) -> Result<void> {
    if (value && !is_storable(*value)) {
      return fail("path contains invalid UTF-8 characters");
    }
    return {};
  }));
  return check_address_fields(settings);
}

// Works on its own copy, so the caller's settings keep the logins that downloads may need.
Settings storable_form(Settings settings) {
  for (const auto& [name, field] : kAddressFields) {
    if (auto& address = settings.*field) {
      address = without_credentials(*address);
    }
  }
  return settings;
}

Result<void> Settings::check_addresses() const {
  QOB_CHECK(addresses::check_given_addresses());
  return check_address_fields(*this);
}

}  // namespace qob
