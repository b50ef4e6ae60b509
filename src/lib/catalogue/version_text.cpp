/*
 * Reads numbers out of free version texts and orders versions by them. The lenient parser turns
 * what it cannot read into 0, so a comparison has an answer for any text, while the numeric test
 * keeps names such as "master" out of the group listed first. The major and minor helpers split
 * the text themselves, leave a "v" in place and refuse what they cannot parse.
 */
#include "catalogue/version_text.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

Strings dotted_parts(std::string_view version) {
  return split(trim_start(version, "v"), ".");
}

}  // namespace

std::vector<std::uint32_t> parse_version_parts(std::string_view version) {
  std::vector<std::uint32_t> numbers;
  for (const auto& part : dotted_parts(version)) {
    // Stops at the first character that is no digit: "5.2-beta" gives 5 and 2, and "master" gives
    // a single 0.
    const std::string_view digits(part.begin(), std::ranges::find_if_not(part, is_digit));
    numbers.push_back(parse_number<std::uint32_t>(digits).value_or(0));
  }
  return numbers;
}

std::weak_ordering compare_versions(std::string_view left, std::string_view right) {
  auto left_parts = parse_version_parts(left);
  auto right_parts = parse_version_parts(right);
  const auto length = std::max(left_parts.size(), right_parts.size());
  // Padding with zeros makes "5.1" equal to "5.1.0". Without it the vector comparison would rank
  // the shorter one lower.
  left_parts.resize(length);
  right_parts.resize(length);
  return left_parts <=> right_parts;
}

bool is_numeric_version(std::string_view version) {
  return std::ranges::all_of(dotted_parts(version),
                             [](const auto& part) { return !part.empty() && std::ranges::all_of(part, is_digit); });
}

bool is_listed_before(std::string_view left, std::string_view right) {
  const bool left_is_numeric = is_numeric_version(left);
  if (left_is_numeric != is_numeric_version(right)) {
    return left_is_numeric;
  }
  // Strictly greater, so that of two equal versions neither comes before the other, as a sort
  // requires of its order.
  return std::is_gt(compare_versions(left, right));
}

std::string split_version(std::string_view version) {
  const auto parts = split(version, ".");
  return parts.size() > 2 ? parts[0] + "." + parts[1] : std::string(version);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_major_minor(std::string_view version) {
  const auto parts = split(version, ".");
  if (parts.size() < 2) {
    return std::nullopt;
  }
  const auto major = parse_number<std::uint32_t>(parts[0]);
  const auto minor = parse_number<std::uint32_t>(parts[1]);
  if (!major || !minor) {
    return std::nullopt;
  }
  return std::pair(*major, *minor);
}

bool same_major_minor(std::string_view left, std::string_view right) {
  const auto numbers = parse_major_minor(left);
  // Two empty results compare equal, so without the first test "master" and "main" would count as
  // the same.
  return numbers && numbers == parse_major_minor(right);
}

}  // namespace qob
