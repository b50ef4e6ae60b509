#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Versions travel as free texts: "v5.1.2", "5.2-beta", "master".
namespace qob {

/// The number that each dotted part starts with, after any leading "v"; 0 where there is none or it does not fit.
std::vector<std::uint32_t> parse_version_parts(std::string_view version);

/// Part by part, a missing part counting as 0.
std::weak_ordering compare_versions(std::string_view left, std::string_view right);

/// Whether nothing but dotted digits follows the leading "v"s.
bool is_numeric_version(std::string_view version);

/// Numeric versions come before all others, and within both groups the higher comes first.
bool is_listed_before(std::string_view left, std::string_view right);

/// Equal versions keep their order: `sort_versions_newest_first(archives, &OfflineArchiveEntry::version)`.
template <class Entry, class VersionOf = std::identity>
void sort_versions_newest_first(std::vector<Entry>& entries, VersionOf version_of = {}) {
  std::ranges::stable_sort(entries, is_listed_before, version_of);
}

/// What stands before the second ".": "v5.3.1" gives "v5.3".
std::string split_version(std::string_view version);

/// The first two dotted parts, when both are plain numbers. A leading "v" is not accepted.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_major_minor(std::string_view version);

/// False when either has no major and minor number.
bool same_major_minor(std::string_view left, std::string_view right);

}  // namespace qob
