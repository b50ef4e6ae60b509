#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/placeholders.hpp"

namespace qob::gui {

/// A text of the catalogue in which a run says that it waits for another run of qob, or is refused by one.
struct ClaimText {
  std::string_view key;
  NamedValues values;
  /// Whether the run waits, rather than is refused.
  bool waits = true;
};

/// The claim's text that `message` is, written in `locale`; none for any other message.
std::optional<ClaimText> claim_text_of(std::string_view message, std::string_view locale);

}  // namespace qob::gui
