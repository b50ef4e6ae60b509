#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qob::cli {

/// The values that a command line gave to one command, under the ids of their arguments.
class Matches {
 public:
  void set(std::string_view id, std::string value) { values_.insert_or_assign(std::string(id), std::move(value)); }

  /// Absent when the argument was not given.
  [[nodiscard]] std::optional<std::string> text(std::string_view id) const {
    const auto found = values_.find(id);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
  }

  /// The same for a boolean option; a flag that was given is true.
  [[nodiscard]] std::optional<bool> boolean(std::string_view id) const {
    const auto value = text(id);
    return value ? std::optional(*value == "true") : std::nullopt;
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace qob::cli
