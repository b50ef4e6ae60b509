#pragma once

#include <string>

#include "base/result.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// The features to install with `version`, which are also recorded in `orvik_features_per_version`: those of the
/// settings that the version has, else the user's choice, else the required ones.
Result<Strings> choose_features(Settings& settings, const std::string& version);

}  // namespace qob::cli
