#include "registry/tool_version_order.hpp"

#include <algorithm>
#include <tuple>

#include "base/text.hpp"

namespace qob {
namespace {

/// Numbers stay texts, so that none is too large.
struct SemanticVersion {
  Strings numbers;
  Strings pre_release;
  Strings build;
};

bool is_number(std::string_view identifier) {
  return !identifier.empty() && std::ranges::all_of(identifier, is_digit);
}

bool has_leading_zero(std::string_view identifier) {
  return identifier.size() > 1 && identifier.front() == '0' && is_number(identifier);
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::ranges::all_of(to_lower(text), [](char character) {
    return is_digit(character) || (character >= 'a' && character <= 'z') || character == '-';
  });
}

/// Cuts `text` at the first `marker`, and returns the dotted identifiers that followed it.
Strings take_suffix(std::string_view& text, std::string_view marker) {
  const auto halves = split_once(text, marker);
  if (!halves) {
    return {};
  }
  text = halves->first;
  return split(halves->second, ".");
}

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  using std::ranges::all_of, std::ranges::none_of;
  SemanticVersion version;
  version.build = take_suffix(text, "+");
  version.pre_release = take_suffix(text, "-");
  version.numbers = split(text, ".");
  const bool valid = version.numbers.size() == 3 && all_of(version.numbers, is_number) &&
                     none_of(version.numbers, has_leading_zero) && all_of(version.pre_release, is_identifier) &&
                     none_of(version.pre_release, has_leading_zero) && all_of(version.build, is_identifier);
  return valid ? std::optional(std::move(version)) : std::nullopt;
}

/// Numbers come first, by value and then by length; words follow in ASCII order.
auto rank(std::string_view identifier) {
  const bool word = !is_number(identifier);
  const std::string_view significant = word ? identifier : trim_start(identifier, "0");
  return std::tuple(word, word ? 0 : significant.size(), significant, identifier.size());
}

std::strong_ordering compare_identifiers(const Strings& left, const Strings& right) {
  return std::lexicographical_compare_three_way(
      left.begin(), left.end(), right.begin(), right.end(),
      [](const auto& one, const auto& other) { return rank(one) <=> rank(other); });
}

std::strong_ordering compare_semantic(const SemanticVersion& left, const SemanticVersion& right) {
  // A release is newer than each of its pre-releases.
  for (const auto order :
       {compare_identifiers(left.numbers, right.numbers), left.pre_release.empty() <=> right.pre_release.empty(),
        compare_identifiers(left.pre_release, right.pre_release)}) {
    if (std::is_neq(order)) {
      return order;
    }
  }
  return compare_identifiers(left.build, right.build);
}

}  // namespace

std::strong_ordering compare_tool_versions(std::string_view left, std::string_view right) {
  const auto semantic_left = parse_semantic_version(left);
  const auto semantic_right = parse_semantic_version(right);
  return semantic_left && semantic_right ? compare_semantic(*semantic_left, *semantic_right) : left <=> right;
}

bool is_newer_tool_version(std::string_view name, const std::optional<std::string>& other) {
  return other ? std::is_gt(compare_tool_versions(name, *other)) : !name.empty();
}

}  // namespace qob
