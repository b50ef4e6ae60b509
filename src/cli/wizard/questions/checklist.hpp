#pragma once

#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/text.hpp"
#include "cli/terminal/prompts.hpp"

namespace qob::cli {

/// Offers features or tools, each with its description, and returns the names of the ticked ones in their order.
template <class Entry>
Result<Strings> ask_checklist(std::string_view question, const std::vector<Entry>& entries,
                              const std::vector<bool>& ticked = {}) {
  Strings lines;
  for (const auto& entry : entries) {
    lines.push_back(fmt::format("{} - {}", entry.name, entry.description.value_or("No description")));
  }
  QOB_TRY(const auto positions, ask_multiple_choice(question, lines, ticked).map_error(context("Selection failed")));
  Strings names;
  for (const auto position : positions) {
    names.push_back(entries[position].name);
  }
  return names;
}

}  // namespace qob::cli
