#pragma once

#include <string_view>

#include "settings/settings.hpp"

namespace qob::cli {

inline bool is_interactive(const Settings& settings) {
  return settings.non_interactive == false;
}

/// Whether nobody has decided the field: it is absent, or still holds its default.
template <class T>
bool is_open(const Settings& settings, std::string_view field_name, const std::optional<T>& value) {
  return !value || settings.is_default(field_name);
}

/// The user is asked about what is open, or about everything when `wizard_all_questions` says so.
template <class T>
bool should_ask(const Settings& settings, std::string_view field_name, const std::optional<T>& value) {
  return is_interactive(settings) && (settings.wizard_all_questions == true || is_open(settings, field_name, value));
}

}  // namespace qob::cli
