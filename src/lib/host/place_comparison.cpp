#include "host/place_comparison.hpp"

#include <algorithm>
#include <ranges>

#include "base/letter_case.hpp"
#include "host/path_forms.hpp"

namespace qob {
namespace {

/// Whether `inner` is `outer` or lies below it, by whole names, and how many names it has beyond.
std::optional<std::size_t> names_beyond(const Path& inner, const Path& outer, Host host) {
  const auto inner_place = as_on_disk(inner);
  const auto outer_place = as_on_disk(outer);
  if (!inner_place || !outer_place) {
    return std::nullopt;
  }
  const Strings inside = inner_place->components();
  const Strings around = outer_place->components();
  const bool within =
      inside.size() >= around.size() &&
      std::ranges::equal(around, inside | std::views::take(around.size()),
                         [&](const auto& left, const auto& right) { return is_same_file_name(left, right, host); });
  return within ? std::optional(inside.size() - around.size()) : std::nullopt;
}

/// A name as Windows takes it: without the dots and spaces that end it, unless nothing else is left, as of "..".
std::string_view as_windows_takes(std::string_view name) {
  const auto end = name.find_last_not_of(". ");
  return end == std::string_view::npos ? name : name.substr(0, end + 1);
}

}  // namespace

bool is_same_file_name(std::string_view left, std::string_view right, Host host) {
  if (left == right) {
    return true;
  }
  if (host != Host::Windows) {
    return false;
  }
  const auto taken_left = as_windows_takes(left);
  const auto taken_right = as_windows_takes(right);
  return taken_left == taken_right || differ_only_in_case(taken_left, taken_right);
}

bool is_same_place(const Path& left, const Path& right, Host host) {
  return left.text() == right.text() || names_beyond(left, right, host) == 0;
}

bool lies_below(const Path& inner, const Path& outer, Host host) {
  return names_beyond(inner, outer, host).value_or(0) > 0;
}

}  // namespace qob
