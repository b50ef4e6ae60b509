#include "install/counts.hpp"

#include "catalogue/checkout.hpp"

namespace qob {
namespace {

std::optional<std::uint64_t> count_names(const std::optional<Strings>& for_all_versions,
                                         const std::optional<ListsPerVersion>& per_version = std::nullopt) {
  if (for_all_versions) {
    return for_all_versions->size();
  }
  if (!per_version) {
    return std::nullopt;
  }
  std::uint64_t sum = 0;
  for (const auto& [version, names] : *per_version) {
    sum += names.size();
  }
  return sum;
}

}  // namespace

InstallCounts count_install_selection(const Settings& settings) {
  const bool uses_checkout = settings.path && is_valid_orvik_directory(*settings.path);
  return {.feature_count = count_names(settings.orvik_features, settings.orvik_features_per_version),
          .tool_count = count_names(settings.orvik_tools, settings.orvik_tools_per_version),
          .target_count = count_names(settings.target),
          .non_interactive = settings.non_interactive,
          .used_existing_orvik = uses_checkout ? std::optional(true) : std::nullopt};
}

}  // namespace qob
