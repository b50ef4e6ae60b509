/*
 * Turns one entry of the installations file into an `OrvikInstallation` and back, and answers
 * whether an identifier means that entry. Reading goes through a record of named members, in which
 * the status and the stored settings have readers of their own; writing puts the members back
 * under the same keys. Both directions of the status share one table of names, so its order has to
 * follow the enumerators.
 */
#include "registry/installation.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "base/base64.hpp"
#include "base/composition.hpp"
#include "base/json.hpp"
#include "host/place_comparison.hpp"

namespace qob {
namespace {

/// In the order of the enumerators.
constexpr std::array<std::string_view, 5> kStatusNames = {"in_progress", "failed", "finished", "being_repaired",
                                                          "broken"};

/// Written as base64, and also read from an array of numbers.
struct ByteString {
  std::optional<std::string>& bytes;
};

// A null is accepted and leaves the target as it was; a value of any other kind than these three
// is an error.
JsonRead read_json(const JsonNode& node, ByteString& target) {
  if (const auto* text = node.as<std::string>()) {
    QOB_TRY(target.bytes, decode_base64(*text).map_error([&](const Error& cause) {
      return JsonError{"Invalid base64: " + cause.message, node.end};
    }));
  } else if (node.as<JsonNode::Array>()) {
    std::vector<std::uint8_t> numbers;
    QOB_CHECK(qob::read_json(node, numbers));
    target.bytes.emplace(numbers.begin(), numbers.end());
  } else if (!node.as<std::nullptr_t>()) {
    return fail(JsonError{"Expected base64 string or array of integers", node.end});
  }
  return {};
}

}  // namespace

std::string_view status_name(InstallationStatus status) {
  return kStatusNames.at(static_cast<std::size_t>(status));
}

// An "é" typed as "e" and a combining accent fails the first two comparisons and meets the stored
// name in the third. Ids are compared only as given.
bool OrvikInstallation::has_id_or_name(std::string_view identifier) const {
  // Names are stored composed, and most keyboards type them so, but not every one.
  return identifier == id || identifier == name || composed(identifier) == name;
}

bool OrvikInstallation::lies_at(std::string_view directory) const {
  return !directory.empty() && !path.empty() && is_same_place(Path(std::string(directory)), Path(path));
}

// Compares the texts exactly, so two spellings of one folder differ here, though `lies_at` takes
// them for one.
bool OrvikInstallation::is_same_installation(const OrvikInstallation& other) const {
  return path == other.path && name == other.name && orvik_tools_path == other.orvik_tools_path;
}

bool OrvikInstallation::matches(std::string_view identifier) const {
  return has_id_or_name(identifier) || lies_at(identifier);
}

JsonRead read_json(const JsonNode& node, InstallationStatus& status) {
  QOB_TRY(const auto position, read_json_variant(node, kStatusNames));
  // The position in the table is the enumerator's value: "finished" stands at 2, which is
  // `Finished`.
  status = static_cast<InstallationStatus>(position);
  return {};
}

JsonRead read_json(const JsonNode& node, OrvikInstallation& installation) {
  ByteString installation_config{installation.installation_config};
  return JsonRecord("OrvikInstallation")
      .optional("activationScript", installation.activation_script)
      .required("id", installation.id)
      .required("orvikToolsPath", installation.orvik_tools_path)
      .required("name", installation.name)
      .required("path", installation.path)
      .optional("python", installation.python)
      .optional("installationConfig", installation_config)
      .optional("status", installation.status)
      .read(node);
}

void to_json(Json& json, const OrvikInstallation& installation) {
  json = Json::object();
  if (installation.activation_script) {
    json["activationScript"] = *installation.activation_script;
  }
  json["id"] = installation.id;
  json["orvikToolsPath"] = installation.orvik_tools_path;
  json["name"] = installation.name;
  json["path"] = installation.path;
  if (installation.python) {
    json["python"] = *installation.python;
  }
  if (installation.installation_config) {
    // The bytes need not be valid UTF-8, which a JSON string has to be. Settings that were read
    // from an array of numbers are written as base64 too.
    json["installationConfig"] = encode_base64(*installation.installation_config);
  }
  json["status"] = status_name(installation.status);
}

}  // namespace qob
