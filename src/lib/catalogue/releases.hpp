#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/text.hpp"

// The list of the framework versions that can be installed.
namespace qob {

struct FrameworkVersion {
  std::string name;
  bool pre_release = false;
  bool old = false;
  bool end_of_life = false;
  bool has_targets = false;
  /// The `value` of each target that this version supports.
  Strings supported_targets;
};

/// A chip target: its label and its identifier.
struct ORVIKTarget {
  std::string text;
  std::string value;
};

struct Release {
  std::string start_date;
  std::string end_date;
};

struct Releases {
  /// In the order of the server's file.
  std::vector<FrameworkVersion> versions;
  std::vector<ORVIKTarget> targets;
  std::map<std::string, Release> releases;
};

void to_json(nlohmann::ordered_json& json, const FrameworkVersion& version);

Result<Releases> parse_releases(std::string_view text);

/// Asks the download server on every call. When that fails, warns and returns the list that is built into the program.
Result<Releases> fetch_releases();

/// For the `value` of every target, the versions that support it, in their order.
std::map<std::string, std::vector<FrameworkVersion>> versions_by_target(const Releases& releases);

}  // namespace qob
