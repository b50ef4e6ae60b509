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
  std::string operator()(const Strings& list) const { return debug_text(list.empty() ? "" : join(list, ", ") + ", "); }
};

GivenValues given_values(std::span<const SettingsOverride> overrides) {
  GivenValues given;
  Strings keys;
  for (const auto& [key, value] : overrides) {
    const std::string text = value ? std::visit(TextForm(), *value) : "";
    // The settings file is the layer below the overrides, not one of them.
    if (text.empty() || key == "config" || key == "config_file") {
      continue;
    }
    given.insert_or_assign(key, *value);
    keys.push_back(debug_text(key));
    log::debug("CLI override detected: {} = {}", key, hide_credentials(text));
  }
  log::debug("CLI overrides: {{{}}}", join(keys, ", "));
  return given;
}

template <class Value, class Given>
void replace_field(std::string_view name, std::optional<Value>& field, const Given& given) {
  if constexpr (std::convertible_to<Given, Value>) {
    field = Value(given);
    log::debug("Applying CLI override for {}: {}", name, debug_form(field));
  }
}

}  // namespace

void apply_cli_overrides(Settings& settings, std::span<const SettingsOverride> overrides) {
  const GivenValues given = given_values(overrides);
  for_each_field(settings, [&](std::string_view name, auto& field) {
    if (given.contains(name)) {
      std::visit([&](const auto& value) { replace_field(name, field, value); }, given.at(name));
    }
  });
  if (given.contains("orvik_tools")) {
    settings.orvik_tools_per_version.reset();
  }
  if (given.contains("orvik_features")) {
    settings.orvik_features_per_version.reset();
  }
}

}  // namespace qob
