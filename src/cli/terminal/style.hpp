#pragma once

#include <string>
#include <string_view>

#include "host/console.hpp"

// Texts carry their styles as escape sequences, which are dropped on the way to a stream that does not show them.
namespace qob::cli {

/// The parameters of a "select graphic rendition" sequence.
using Style = std::string_view;

namespace style {

inline constexpr Style kHeader = "1;4;32";
inline constexpr Style kUsage = "1;32";
inline constexpr Style kError = "1;31";
inline constexpr Style kLiteral = "36";
inline constexpr Style kPlaceholder = "34";
inline constexpr Style kValid = "32";
inline constexpr Style kInvalid = "33";

inline constexpr Style kQuestionMark = "33";
inline constexpr Style kQuestion = "1";
inline constexpr Style kAnswer = "2;33";
inline constexpr Style kCurrent = "36";
inline constexpr Style kDone = "32";
inline constexpr Style kHint = "2";
inline constexpr Style kBarFilled = "36";
inline constexpr Style kBarEmpty = "34";

inline constexpr std::string_view kReset = "\x1b[0m";

}  // namespace style

std::string styled(Style look, std::string_view text);
std::string without_styles(std::string_view text);

/// Whether the stream is a terminal that can move its cursor and show colours.
bool can_draw_on(StandardStream stream);

/// `text` without its styles, unless the stream can show them and NO_COLOR does not forbid it.
std::string styles_for(StandardStream stream, std::string_view text);

}  // namespace qob::cli
