#include "gui/commands/installation/claim_texts.hpp"

#include "base/text.hpp"
#include "base/translate.hpp"

namespace qob::gui {
namespace {

/// Every claim says so through one of these when it waits.
constexpr std::string_view kWaits[] = {
    "wizard.tools.waiting_for_tool", "wizard.tools.waiting_for_download",
    "prerequisites.waiting",         "python.waiting_for_environment",
    "installations.waiting",
};
/// An installation that another run holds is refused so where a run does not wait for it.
constexpr std::string_view kRefusal = "installations.claimed";

/// The values of the placeholders of `text` that give `line`, or none where it does not. A placeholder stands before
/// text, or last.
std::optional<NamedValues> values_in(std::string_view line, std::string_view text) {
  NamedValues values;
  auto pieces = split_once(text, "%{");
  std::string_view literal = pieces ? pieces->first : text;
  if (!line.starts_with(literal)) {
    return std::nullopt;
  }
  line.remove_prefix(literal.size());
  while (pieces) {
    const auto named = split_once(pieces->second, "}");
    if (!named) {
      return std::nullopt;
    }
    pieces = split_once(named->second, "%{");
    literal = pieces ? pieces->first : named->second;
    std::size_t end = std::string_view::npos;
    if (pieces && !literal.empty()) {
      end = line.find(literal);
    } else if (!pieces && line.ends_with(literal)) {
      end = line.size() - literal.size();
    }
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    values.emplace_back(named->first, line.substr(0, end));
    line.remove_prefix(end + literal.size());
  }
  return line.empty() ? std::optional(values) : std::nullopt;
}

}  // namespace

std::optional<ClaimText> claim_text_of(std::string_view message, std::string_view locale) {
  const auto as = [&](std::string_view key) -> std::optional<NamedValues> {
    const auto text = try_translate(locale, key);
    return text ? values_in(message, *text) : std::nullopt;
  };
  for (const std::string_view key : kWaits) {
    if (auto values = as(key)) {
      return ClaimText{.key = key, .values = std::move(*values)};
    }
  }
  auto values = as(kRefusal);
  return values ? std::optional(ClaimText{.key = kRefusal, .values = std::move(*values), .waits = false})
                : std::nullopt;
}

}  // namespace qob::gui
