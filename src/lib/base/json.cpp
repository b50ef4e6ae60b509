/*
 * Converts the tree that `parse_json_tree` gives into a `Json` value by visiting it recursively,
 * and writes such values as text.
 */
#include "base/json.hpp"

#include "base/json_tree.hpp"

namespace qob {
namespace {

struct ToJson {
  template <class Scalar>
  Json operator()(const Scalar& value) const {
    return value;
  }

  Json operator()(const JsonNode::Array& items) const {
    // Set explicitly, so that an empty array stays [] and does not become null.
    Json array = Json::array();
    for (const auto& item : items) {
      array.push_back(std::visit(*this, item.value));
    }
    return array;
  }

  Json operator()(const JsonNode::Object& members) const {
    Json object = Json::object();
    for (const auto& member : members) {
      // A repeated key keeps its first place and takes the last value.
      object[member.key] = std::visit(*this, member.node.value);
    }
    return object;
  }
};

}  // namespace

Result<Json> parse_json(std::string_view text) {
  const auto tree = parse_json_tree(text);
  if (!tree) {
    return fail(tree.error().located_in(text));
  }
  return std::visit(ToJson(), tree->value);
}

std::string to_pretty_json(const Json& value) {
  // The default error handler would throw on bytes that are not UTF-8.
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string to_compact_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> text_member(const Json& object, const std::string& key) {
  const auto member = object.find(key);
  // On a value that is no object `find` gives `end()`, so this returns nothing instead of failing.
  if (member == object.end() || !member->is_string()) {
    return std::nullopt;
  }
  return member->get<std::string>();
}

}  // namespace qob
