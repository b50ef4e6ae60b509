#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace qob {

/// A fault in a JSON text. `offset` counts the bytes up to and including the one at which it showed.
struct JsonError {
  std::string message;
  std::size_t offset = 0;

  /// The message with " at line 3 column 14".
  [[nodiscard]] Error located_in(std::string_view text) const;
};

struct JsonMember;

/// A parsed value that remembers where it stood, and keeps keys that were given twice.
struct JsonNode {
  using Array = std::vector<JsonNode>;
  using Object = std::vector<JsonMember>;

  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> value;
  /// The offset after an opening bracket or brace; for any other value the same as `end`.
  std::size_t start = 0;
  std::size_t end = 0;

  /// The value, when it is a `T`.
  template <class T>
  [[nodiscard]] const T* as() const {
    return std::get_if<T>(&value);
  }
};

struct JsonMember {
  std::string key;
  std::size_t key_end = 0;
  JsonNode node;
};

/// Accepts exactly one value, without a byte-order mark or comments, at most 127 levels deep.
Result<JsonNode, JsonError> parse_json_tree(std::string_view text);

}  // namespace qob
