#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "base/text.hpp"

namespace qob {

struct Settings;

/// A text serves for a path too.
using OverrideValue = std::variant<std::string, bool, Strings>;

/// One install option. `key` is the name of a field of `Settings`; `value` is absent when the option was not given.
struct SettingsOverride {
  std::string key;
  std::optional<OverrideValue> value;
};

/// Replaces whole fields. An empty text, a key that is no field and a value of another kind than its field change
/// nothing. A list of tools or features then holds for every version: the lists per version are dropped. Fails, and
/// changes nothing, when a mirror that it would put in place fails `check_address`.
Result<void> apply_cli_overrides(Settings& settings, std::span<const SettingsOverride> overrides);

}  // namespace qob
