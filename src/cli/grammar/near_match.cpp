#include "cli/grammar/near_match.hpp"

#include <algorithm>
#include <vector>

namespace qob::cli {
namespace {

/// How many letters must be added, dropped, replaced or swapped with their neighbour.
std::size_t edit_distance(std::string_view from, std::string_view to) {
  std::vector cost(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
  for (std::size_t i = 0; i <= from.size(); ++i) {
    for (std::size_t j = 0; j <= to.size(); ++j) {
      if (i == 0 || j == 0) {
        cost[i][j] = i + j;
        continue;
      }
      cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1, cost[i - 1][j - 1] + (from[i - 1] != to[j - 1])});
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
      }
    }
  }
  return cost.back().back();
}

}  // namespace

std::optional<std::string> near_match(std::string_view typed, const Strings& candidates) {
  const auto word = to_lower(trim_start(typed, "-"));
  std::size_t limit = word.size() / 3 + 1;
  std::optional<std::string> best;
  for (const auto& candidate : candidates) {
    const auto name = trim_start(candidate, "-");
    const auto distance = word.size() >= 3 && name != word && name.starts_with(word) ? 1 : edit_distance(word, name);
    if (distance < limit) {
      limit = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace qob::cli
