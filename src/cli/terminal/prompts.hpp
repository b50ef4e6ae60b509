#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/text.hpp"

// Questions on the terminal. They draw on standard error and fail at once unless that and standard input are terminals.
// The `generic_` ones take translation keys.
namespace qob::cli {

/// An empty answer gives `default_text`. The error begins with the text of `failure_key`.
Result<std::string> generic_input(std::string_view prompt_key, std::string_view failure_key,
                                  const std::string& default_text);

/// The cursor starts on the first item, and only a choice ends the question.
Result<std::size_t> generic_select_index(std::string_view prompt_key, const Strings& items);
Result<std::string> generic_select(std::string_view prompt_key, const Strings& items);

/// The first item starts chosen. Fails when none is left.
Result<Strings> generic_multiselect(std::string_view prompt_key, const Strings& items);

Result<bool> generic_confirm(std::string_view prompt_key, bool default_answer);

/// A multiple choice under a ready text. Returns the chosen positions in order, perhaps none. `chosen` says which
/// items start chosen, and may be shorter than they are. Escape fails with "Quit not allowed in this case".
Result<std::vector<std::size_t>> ask_multiple_choice(std::string_view question, const Strings& items,
                                                     std::vector<bool> chosen = {});

}  // namespace qob::cli
