#include "registry/stored_settings.hpp"

#include "settings/binary_copy.hpp"

namespace qob {

std::optional<Settings> stored_settings_of(const OrvikInstallation& installation) {
  auto settings = deserialize_settings_binary(installation.installation_config.value_or(""));
  return settings ? std::optional(std::move(*settings)) : std::nullopt;
}

std::optional<std::string> stored_version_of(const OrvikInstallation& installation) {
  auto settings = stored_settings_of(installation);
  if (!settings || !settings->orvik_versions || settings->orvik_versions->empty()) {
    return std::nullopt;
  }
  // A repair, or a run on the user's own checkout, had the checkout as its base. It may be gone by now.
  if (settings->path == Path(installation.path)) {
    return settings->orvik_versions->front();
  }
  for (const auto& version : *settings->orvik_versions) {
    if (const auto paths = settings->get_version_paths(version); paths && paths->orvik_path == installation.path) {
      return version;
    }
  }
  return std::nullopt;
}

}  // namespace qob
