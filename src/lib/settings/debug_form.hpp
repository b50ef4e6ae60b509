#pragma once

#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>

#include "settings/settings.hpp"

// How settings show in the log, always on one line.
namespace qob {

std::string debug_form(bool flag);
std::string debug_form(const std::string& text);
std::string debug_form(const Path& path);
std::string debug_form(const Strings& list);

/// `{"5.1": ["a"], "5.2": []}`
template <class T>
std::string debug_form(const std::map<std::string, T>& map) {
  Strings entries;
  for (const auto& [key, value] : map) {
    entries.push_back(fmt::format("{}: {}", debug_form(key), debug_form(value)));
  }
  return fmt::format("{{{}}}", join(entries, ", "));
}

/// `Some("text")` or `None`.
template <class T>
std::string debug_form(const std::optional<T>& value) {
  return value ? fmt::format("Some({})", debug_form(*value)) : "None";
}

/// `Settings { path: Some("/opt"), orvik_path: None, ... }`
std::string debug_form(const Settings& settings);

}  // namespace qob
