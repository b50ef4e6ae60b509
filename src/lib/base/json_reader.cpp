/*
 * Copies a parsed JSON tree into typed variables and reports the first fault with its offset in
 * the text. A value of the wrong type is refused, not converted, and the scalar overloads of
 * `read_json` write their variable only on success. `JsonRecord` collects fields with a reader
 * each, which refers to the caller's variable, so these variables must live until `read` is done.
 * `read` then works through an object by key or an array by position.
 */
#include "base/json_reader.hpp"

#include <utility>

#include "base/text.hpp"

namespace qob {
namespace {

struct Describe {
  std::string operator()(std::nullptr_t) const { return "null"; }
  std::string operator()(bool value) const { return fmt::format("boolean `{}`", value); }
  std::string operator()(std::uint64_t value) const { return fmt::format("integer `{}`", value); }
  std::string operator()(std::int64_t value) const { return fmt::format("integer `{}`", value); }
  // `#` keeps the decimal point, so 5.0 does not look like an integer in the message.
  std::string operator()(double value) const { return fmt::format("floating point `{:#}`", value); }
  std::string operator()(const std::string& value) const { return "string " + debug_text(value); }
  std::string operator()(const JsonNode::Array&) const { return "sequence"; }
  std::string operator()(const JsonNode::Object&) const { return "map"; }
};

tl::unexpected<JsonError> mismatch(std::string_view fault, const JsonNode& node, std::string_view expected) {
  return fail(
      JsonError{fmt::format("{}: {}, expected {}", fault, std::visit(Describe(), node.value), expected), node.start});
}

template <class Value>
JsonRead read_exact(const JsonNode& node, Value& value, std::string_view expected) {
  const auto* found = node.as<Value>();
  if (!found) {
    return invalid_type(node, expected);
  }
  value = *found;
  return {};
}

template <class Integer>
JsonRead read_integer(const JsonNode& node, Integer& value, std::string_view expected) {
  const auto take = [&](auto number) -> JsonRead {
    // Compares by value whatever the signs: 300 for a `std::uint8_t` and -1 for a `std::uint64_t`
    // are an "invalid value", whereas a floating-point node is an "invalid type".
    if (!std::in_range<Integer>(number)) {
      return mismatch("invalid value", node, expected);
    }
    value = static_cast<Integer>(number);
    return {};
  };
  if (const auto* number = node.as<std::uint64_t>()) {
    return take(*number);
  }
  if (const auto* number = node.as<std::int64_t>()) {
    return take(*number);
  }
  return invalid_type(node, expected);
}

}  // namespace

tl::unexpected<JsonError> invalid_type(const JsonNode& node, std::string_view expected) {
  return mismatch("invalid type", node, expected);
}

JsonRead read_json(const JsonNode& node, bool& value) {
  return read_exact(node, value, "a boolean");
}

JsonRead read_json(const JsonNode& node, std::string& value) {
  return read_exact(node, value, "a string");
}

JsonRead read_json(const JsonNode& node, std::uint8_t& value) {
  return read_integer(node, value, "u8");
}

JsonRead read_json(const JsonNode& node, std::uint32_t& value) {
  return read_integer(node, value, "u32");
}

JsonRead read_json(const JsonNode& node, std::uint64_t& value) {
  return read_integer(node, value, "u64");
}

JsonRead read_json(const JsonNode& node, std::int64_t& value) {
  return read_integer(node, value, "i64");
}

Result<std::size_t, JsonError> read_json_variant(const JsonNode& node, std::span<const std::string_view> names) {
  std::string name;
  QOB_CHECK(read_json(node, name));
  // The match is exact, and the position counts from 0 in the order of `names`, so that order must
  // fit what the caller makes of the number.
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) {
    return fail(
        JsonError{fmt::format("unknown variant `{}`, expected one of `{}`", name, fmt::join(names, "`, `")), node.end});
  }
  return static_cast<std::size_t>(found - names.begin());
}

JsonRecord& JsonRecord::others(MemberReader reader) {
  others_ = std::move(reader);
  return *this;
}

JsonRecord& JsonRecord::or_array() {
  accepts_array_ = true;
  return *this;
}

JsonRead JsonRecord::read(const JsonNode& node) const {
  if (const auto* members = node.as<JsonNode::Object>()) {
    return read_members(*members, node.end);
  }
  if (const auto* items = node.as<JsonNode::Array>(); items && accepts_array_) {
    return read_items(*items, node.end);
  }
  return invalid_type(node, fmt::format("struct {}", name_));
}

// Fields are read in the order of the text, so at a fault those before it have been written
// already.
JsonRead JsonRecord::read_members(const JsonNode::Object& members, std::size_t end) const {
  std::vector<std::string_view> seen;
  for (const auto& member : members) {
    const auto field = std::ranges::find(fields_, member.key, &Field::key);
    if (field == fields_.end()) {
      // Members that are no field are not recorded in `seen`, so a repeated one reaches `others_`
      // each time.
      QOB_CHECK(others_ ? others_(member) : JsonRead());
      continue;
    }
    // Tested before the reader runs, so the second value does not overwrite the first.
    if (contains(seen, field->key)) {
      return fail(JsonError{fmt::format("duplicate field `{}`", field->key), member.key_end});
    }
    seen.push_back(field->key);
    QOB_CHECK(field->reader(member.node));
  }
  for (const auto& field : fields_) {
    // A null counts as present, so a required `std::optional` may be null but not absent.
    if (field.required && !contains(seen, field.key)) {
      return fail(JsonError{fmt::format("missing field `{}`", field.key), end});
    }
  }
  return {};
}

JsonRead JsonRecord::read_items(const JsonNode::Array& items, std::size_t end) const {
  // With three required fields, an array of two items fails at index 2 with "invalid length 2". A
  // missing optional field leaves its variable alone, and the loop goes on.
  for (std::size_t index = 0; index < fields_.size(); ++index) {
    if (index < items.size()) {
      QOB_CHECK(fields_[index].reader(items[index]));
    } else if (fields_[index].required) {
      return fail(JsonError{
          fmt::format("invalid length {}, expected struct {} with {} elements", index, name_, fields_.size()), end});
    }
  }
  // Tested last, so a fault in one of the fields is reported before any extra item.
  if (items.size() > fields_.size()) {
    return fail(JsonError{"trailing characters", items[fields_.size()].start});
  }
  return {};
}

}  // namespace qob
