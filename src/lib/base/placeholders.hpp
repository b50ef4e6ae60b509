#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace qob {

/// The value of one placeholder: anything that fmt can show.
struct NamedValue {
  template <class Value>
  NamedValue(std::string_view placeholder, const Value& shown) : name(placeholder), text(fmt::format("{}", shown)) {}

  std::string name;
  std::string text;
};

using NamedValues = std::vector<NamedValue>;

/// Replaces each `open` name `close` in one pass, so that an inserted value is never read as a placeholder.
/// A placeholder without a value stays as it is.
std::string fill_placeholders(std::string_view text, std::string_view open, std::string_view close,
                              const NamedValues& values);

}  // namespace qob
