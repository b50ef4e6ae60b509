#include "archive/entry_names.hpp"

#include "host/path_syntax.hpp"

namespace qob {
namespace {

/// Windows reads ":" as a drive or a stream, and drops final dots and spaces, which turns ".. " into "..".
bool is_usable(std::string_view name, Host host) {
  return host != Host::Windows || (!contains(name, ":") && !trim_end(name, ". ").empty());
}

}  // namespace

std::optional<Strings> tar_entry_names(std::string_view name, Host host) {
  const auto names = split_path(name, host).names;
  if (!std::ranges::all_of(names, [&](std::string_view each) { return each != ".." && is_usable(each, host); })) {
    return std::nullopt;
  }
  return Strings(names.begin(), names.end());
}

std::optional<Strings> zip_entry_names(std::string_view name, Host host) {
  Strings names;
  for (const auto each : split_path(name, Host::Windows).names) {
    if (each == ".." && !names.empty()) {
      names.pop_back();
    } else if (each != ".." && is_usable(each, host)) {
      names.emplace_back(each);
    } else {
      return std::nullopt;
    }
  }
  return names;
}

}  // namespace qob
