/*
 * Turns the JSON list of a framework version's features into structs and back. Loading from a file
 * and fetching from a URL differ only in where the text comes from: both hand it to the one
 * parser, which reaches the two read_json functions. Errors travel in the Result, each prefixed
 * with the stage that failed.
 */
#include "catalogue/features.hpp"

#include "base/json.hpp"
#include "base/json_reader.hpp"
#include "catalogue/list_deadline.hpp"
#include "git/repository_urls.hpp"
#include "host/files.hpp"
#include "net/http.hpp"

namespace qob {

JsonRead read_json(const JsonNode& node, FeatureInfo& feature) {
  JsonRecord record("FeatureInfo");
  record.required("name", feature.name);
  // An array may give the description as null, but cannot leave it out.
  if (node.as<JsonNode::Array>()) {
    record.required("description", feature.description);
  } else {
    record.optional("description", feature.description);
  }
  // Both branches above register the description between name and optional, so an array, which has
  // no keys to go by, keeps one order of fields.
  return record.required("optional", feature.optional)
      .required("requirement_path", feature.requirement_path)
      .or_array()
      .read(node);
}

JsonRead read_json(const JsonNode& node, RequirementsMetadata& metadata) {
  return JsonRecord("RequirementsMetadata")
      .required("version", metadata.version)
      .required("features", metadata.features)
      .or_array()
      .read(node);
}

void to_json(Json& json, const FeatureInfo& feature) {
  // This assignment replaces whatever the value held, so it must come before the lines that add
  // keys.
  json = {{"name", feature.name}};
  if (feature.description) {
    json["description"] = *feature.description;
  }
  json["optional"] = feature.optional;
  json["requirement_path"] = feature.requirement_path;
}

std::string get_requirements_json_url(const std::optional<std::string>& repo_stub, const std::string& version,
                                      const std::optional<std::string>& mirror) {
  return get_raw_file_url(repo_stub, version, mirror, "tools/requirements.json");
}

Result<RequirementsMetadata> parse_requirements_metadata(std::string_view text) {
  return read_json_text<RequirementsMetadata>(text).map_error(context("JSON parsing error"));
}

Result<RequirementsMetadata> load_requirements_metadata(const Path& file) {
  return read_text_file(file).map_error(context("IO error")).and_then(parse_requirements_metadata);
}

Result<RequirementsMetadata> fetch_requirements_metadata(const std::string& url) {
  // The prefix is added before parsing is chained on, so a parse failure carries only its own.
  return fetch_text({.url = url, .time_limit = kListDeadline})
      .map_error(context("HTTP error"))
      .and_then(parse_requirements_metadata);
}

std::vector<FeatureInfo> required_features(const RequirementsMetadata& metadata) {
  // Works on a copy, as the caller's metadata is const.
  auto features = metadata.features;
  std::erase_if(features, [](const FeatureInfo& feature) { return feature.optional; });
  return features;
}

}  // namespace qob
