/*
 * Lays the options of the command line over settings that are already loaded. `given_values` first
 * reduces the options to those that count, then `apply_cli_overrides` puts them into a copy,
 * checks its mirrors, logs the changes and only then hands the copy back.
 */
#include "settings/overrides.hpp"

#include <map>

#include "base/log.hpp"
#include "net/url.hpp"
#include "settings/debug_form.hpp"
#include "settings/fields.hpp"

namespace qob {
namespace {

using GivenValues = std::map<std::string_view, OverrideValue>;

/// Empty only for the empty text.
struct TextForm {
  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(bool flag) const { return debug_form(flag); }
  // An empty list still yields a quoted, non-empty text, so it counts as given and can clear a
  // field. The items a and b are joined as "a, b, " before quoting.
  std::string operator()(const Strings& list) const { return debug_text(list.empty() ? "" : join(list, ", ") + ", "); }
};

// The keys are views into `overrides`, which must outlive the map. When a key comes twice, the
// later non-empty value wins.
GivenValues given_values(std::span<const SettingsOverride> overrides) {
  GivenValues given;
  for (const auto& [key, value] : overrides) {
    const std::string text = value ? std::visit(TextForm(), *value) : "";
    // The settings file is the layer below the overrides, not one of them.
    if (!text.empty() && key != "config" && key != "config_file") {
      given.insert_or_assign(key, *value);
    }
  }
  return given;
}

/// Whether it took the value.
template <class Value, class Given>
bool replace_field(std::optional<Value>& field, const Given& given) {
  // Decided at compile time, because `std::visit` instantiates this for every pair of field and
  // value kinds. A text converts to a path, but a flag given for a text field has no conversion
  // and leaves the field alone.
  if constexpr (std::convertible_to<Given, Value>) {
    field = Value(given);
    return true;
  }
  return false;
}

void log_overrides(std::span<const SettingsOverride> overrides, const GivenValues& given, const Settings& applied,
                   const Strings& replaced) {
  Strings keys;
  for (const auto& [key, value] : overrides) {
    if (given.contains(key)) {
      keys.push_back(debug_text(key));
      log::debug("CLI override detected: {} = {}", key, hide_credentials(std::visit(TextForm(), *value)));
    }
  }
  log::debug("CLI overrides: {{{}}}", join(keys, ", "));
  for_each_field(applied, [&](std::string_view name, const auto& field) {
    if (contains(replaced, std::string(name))) {
      log::debug("Applying CLI override for {}: {}", name, debug_form(field));
    }
  });
}

}  // namespace

Result<void> apply_cli_overrides(Settings& settings, std::span<const SettingsOverride> overrides) {
  const GivenValues given = given_values(overrides);
  // All changes go into this copy, so an error from the address check leaves the caller's settings
  // as they were.
  Settings applied = settings;
  Strings replaced;
  for_each_field(applied, [&](std::string_view name, auto& field) {
    if (given.contains(name) &&
        std::visit([&](const auto& value) { return replace_field(field, value); }, given.at(name))) {
      replaced.emplace_back(name);
    }
  });
  // `tools_for_version` prefers a version's own list, so one that came from the file would hide
  // the list given here.
  if (given.contains("orvik_tools")) {
    applied.orvik_tools_per_version.reset();
  }
  if (given.contains("orvik_features")) {
    applied.orvik_features_per_version.reset();
  }
  // Before the log shows them: the masking cannot tell from the rest every login that the check refuses.
  QOB_CHECK(check_address_fields(applied));
  log_overrides(overrides, given, applied, replaced);
  settings = std::move(applied);
  return {};
}

}  // namespace qob
