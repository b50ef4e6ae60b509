#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json_tree.hpp"

// The strict reader behind every JSON file. A type becomes readable through an overload beside it:
//
//   JsonRead read_json(const JsonNode& node, Release& release) {
//     return JsonRecord("Release").required("start_date", release.start_date).optional("note",
//     release.note).read(node);
//   }
namespace qob {

using JsonRead = Result<void, JsonError>;

/// "invalid type: integer `5`, expected a string".
tl::unexpected<JsonError> invalid_type(const JsonNode& node, std::string_view expected);

JsonRead read_json(const JsonNode& node, bool& value);
JsonRead read_json(const JsonNode& node, std::string& value);
JsonRead read_json(const JsonNode& node, std::uint8_t& value);
JsonRead read_json(const JsonNode& node, std::uint32_t& value);
JsonRead read_json(const JsonNode& node, std::uint64_t& value);
JsonRead read_json(const JsonNode& node, std::int64_t& value);
template <class T>
JsonRead read_json(const JsonNode& node, std::optional<T>& value);
template <class T>
JsonRead read_json(const JsonNode& node, std::vector<T>& values);
template <class T>
JsonRead read_json(const JsonNode& node, std::map<std::string, T>& values);

/// The position in `names` of the text in `node`.
Result<std::size_t, JsonError> read_json_variant(const JsonNode& node, std::span<const std::string_view> names);

/// Reads an object into the variables of its fields. A field that is given twice is a fault.
class JsonRecord {
 public:
  using MemberReader = std::function<JsonRead(const JsonMember&)>;

  explicit JsonRecord(std::string_view name) : name_(name) {}

  template <class T>
  JsonRecord& required(std::string_view key, T& value) {
    return add(key, true, value);
  }

  /// An absent key leaves `value` as it is.
  template <class T>
  JsonRecord& optional(std::string_view key, T& value) {
    return add(key, false, value);
  }

  /// Receives the members that are no field. Without it they are skipped.
  JsonRecord& others(MemberReader reader);

  /// Also accepts an array of the fields' values, in the order in which the fields were added.
  JsonRecord& or_array();

  [[nodiscard]] JsonRead read(const JsonNode& node) const;

 private:
  struct Field {
    std::string_view key;
    bool required;
    std::function<JsonRead(const JsonNode&)> reader;
  };

  template <class T>
  JsonRecord& add(std::string_view key, bool required, T& value) {
    fields_.push_back({key, required, [&value](const JsonNode& node) { return read_json(node, value); }});
    return *this;
  }

  [[nodiscard]] JsonRead read_members(const JsonNode::Object& members, std::size_t end) const;
  [[nodiscard]] JsonRead read_items(const JsonNode::Array& items, std::size_t end) const;

  std::string_view name_;
  std::vector<Field> fields_;
  MemberReader others_;
  bool accepts_array_ = false;
};

/// Reads a whole text as a `T`. An error ends with " at line {} column {}".
template <class T>
Result<T> read_json_text(std::string_view text) {
  T value{};
  const auto read = parse_json_tree(text).and_then([&](const JsonNode& node) { return read_json(node, value); });
  if (!read) {
    return fail(read.error().located_in(text));
  }
  return value;
}

template <class T>
JsonRead read_json(const JsonNode& node, std::optional<T>& value) {
  value.reset();
  return node.as<std::nullptr_t>() ? JsonRead() : read_json(node, value.emplace());
}

template <class T>
JsonRead read_json(const JsonNode& node, std::vector<T>& values) {
  const auto* items = node.as<JsonNode::Array>();
  if (!items) {
    return invalid_type(node, "a sequence");
  }
  values.clear();
  for (const auto& item : *items) {
    QOB_CHECK(read_json(item, values.emplace_back()));
  }
  return {};
}

/// Of a key that is given twice, the last value holds.
template <class T>
JsonRead read_json(const JsonNode& node, std::map<std::string, T>& values) {
  const auto* members = node.as<JsonNode::Object>();
  if (!members) {
    return invalid_type(node, "a map");
  }
  values.clear();
  for (const auto& member : *members) {
    QOB_CHECK(read_json(member.node, values[member.key] = T{}));
  }
  return {};
}

}  // namespace qob
