#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/placeholders.hpp"
#include "base/result.hpp"

namespace qob {

/// Sets the locale of the whole process; any text is accepted. It starts as "en".
void set_locale(std::string_view locale);
std::string current_locale();

/// The text of `key` in `locale`, else in `locale` cut at its last "-" (again and again), else in "en".
std::optional<std::string_view> try_translate(std::string_view locale, std::string_view key);

/// The text of `key` in the current locale, or the key itself, with its `%{name}` placeholders filled by the values as
/// `printable` shows them, `shortened`: `translate("select.success", {{"version", name}})`.
std::string translate(std::string_view key, const NamedValues& values = {});

/// For `map_error`: the text of `key` with the cause for its `%{error}`, and the kind of the cause.
inline auto worded_as(std::string_view key) {
  return [key](const Error& cause) { return cause.reworded(translate(key, {{"error", cause}})); };
}

}  // namespace qob
