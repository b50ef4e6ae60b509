/*
 * Builds a JSON object from the field table, once every stored value has passed `check_storable`.
 */
#include "base/json.hpp"
#include "settings/fields.hpp"
#include "settings/settings.hpp"

namespace qob {
namespace {

// Overload resolution prefers this to the template below, so a path is stored as its plain text.
Json json_of(const std::optional<Path>& path) {
  return path ? Json(path->text()) : Json();
}

template <class Value>
Json json_of(const std::optional<Value>& value) {
  return value;
}

}  // namespace

Result<Json> Settings::to_json() const {
  QOB_CHECK(check_storable(*this));
  Json object = Json::object();
  for_each_field(*this, [&](std::string_view name, const auto& value) { object[std::string(name)] = json_of(value); });
  return object;
}

}  // namespace qob
