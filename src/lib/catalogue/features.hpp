#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/path.hpp"

// The sets of Python packages that a framework version offers in tools/requirements.json. An error starts with
// "HTTP error: ", "IO error: " or "JSON parsing error: ".
namespace qob {

struct FeatureInfo {
  std::string name;
  std::optional<std::string> description;
  /// False for a feature that every installation needs.
  bool optional = false;
  std::string requirement_path;

  bool operator==(const FeatureInfo&) const = default;
};

struct RequirementsMetadata {
  std::uint32_t version = 1;
  std::vector<FeatureInfo> features;
};

/// An absent description is left out.
void to_json(nlohmann::ordered_json& json, const FeatureInfo& feature);

/// Where the features of a framework version can be read without a checkout.
std::string get_requirements_json_url(const std::optional<std::string>& repo_stub, const std::string& version,
                                      const std::optional<std::string>& mirror);

Result<RequirementsMetadata> parse_requirements_metadata(std::string_view text);
Result<RequirementsMetadata> load_requirements_metadata(const Path& file);
/// Reads the body of the response, whatever its status.
Result<RequirementsMetadata> fetch_requirements_metadata(const std::string& url);

/// The features that are not optional, in their order.
std::vector<FeatureInfo> required_features(const RequirementsMetadata& metadata);

}  // namespace qob
