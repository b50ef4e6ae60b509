#include "settings/fields.hpp"

#include <algorithm>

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

bool is_storable(const ListsPerVersion& lists) {
  return std::ranges::all_of(lists,
                             [](const auto& entry) { return is_storable(entry.first) && is_storable(entry.second); });
}

}  // namespace

Result<void> check_storable(const Settings& settings) {
  return try_each_field(settings, [](std::string_view, const auto& value) -> Result<void> {
    if (value && !is_storable(*value)) {
      return fail("path contains invalid UTF-8 characters");
    }
    return {};
  });
}

Settings storable_form(Settings settings) {
  for (auto* address : {&settings.mirror, &settings.orvik_mirror, &settings.pypi_mirror}) {
    if (*address) {
      *address = without_credentials(**address);
    }
  }
  return settings;
}

}  // namespace qob
