#include "install/versions_apart.hpp"

#include <map>

namespace qob {

Result<void> check_versions_lie_apart(const Settings& settings) {
  std::map<std::string, std::string> version_in;
  for (const auto& version : settings.orvik_versions.value_or(Strings())) {
    if (const auto paths = settings.get_version_paths(version)) {
      const auto& [directory, first] = *version_in.emplace(paths->orvik_path.text(), version).first;
      if (first != version) {
        return fail("Versions {} and {} cannot both be installed in {}", first, version, directory);
      }
    }
  }
  return {};
}

}  // namespace qob
