#pragma once

#include <optional>
#include <string>

#include "registry/installation.hpp"
#include "settings/settings.hpp"

namespace qob {

/// The settings that the installation was made with; absent when it has none, or none that decode.
std::optional<Settings> stored_settings_of(const OrvikInstallation& installation);

/// Of the versions in its stored settings, the one that was installed at the installation's path. This, not the name,
/// is what to fetch and the key of the lists per version.
std::optional<std::string> stored_version_of(const OrvikInstallation& installation);

}  // namespace qob
