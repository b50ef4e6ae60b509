#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace qob {

/// A free-form value that keeps its keys in order. Records with a fixed shape are read by base/json_reader.hpp.
using Json = nlohmann::ordered_json;

/// Fails as `read_json_text` does on text that is not JSON.
Result<Json> parse_json(std::string_view text);

/// Indented by two spaces, without a final line feed. Bytes that are not UTF-8 become U+FFFD.
std::string to_pretty_json(const Json& value);
/// The same without any white space.
std::string to_compact_json(const Json& value);

/// The member `key` of `object`, when there is one and it is a text.
std::optional<std::string> text_member(const Json& object, const std::string& key);

}  // namespace qob

/// An absent value is written as null.
template <class T>
struct nlohmann::adl_serializer<std::optional<T>> {
  static void to_json(qob::Json& json, const std::optional<T>& value) {
    json = value ? qob::Json(*value) : qob::Json();
  }
};
