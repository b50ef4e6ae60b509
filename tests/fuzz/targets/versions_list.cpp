/*
 * Gives the same input to two parsers, one for releases and one for offline archives, and sorts by
 * version whatever either accepts.
 */
#include <tuple>

#include "catalogue/releases.hpp"
#include "catalogue/version_text.hpp"
#include "fuzzing.hpp"
#include "install/offline/archive_list.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  if (auto releases = parse_releases(input)) {
    std::ignore = versions_by_target(*releases);
    sort_versions_newest_first(releases->versions, &FrameworkVersion::name);
  }
  if (auto archives = parse_offline_archives(input)) {
    sort_versions_newest_first(*archives, &OfflineArchiveEntry::version);
  }
}

}  // namespace qob::fuzz
