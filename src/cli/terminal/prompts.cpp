/*
 * Asks each question by building a dialogue on the stack, running it through `ask` and reading the
 * answer from the dialogue afterwards. An error from `ask` goes back to the caller instead of an
 * answer. List questions pass through `ask_from_list` first, and the results are copies or
 * positions that do not depend on the dialogue.
 */
#include "cli/terminal/prompts.hpp"

#include "base/translate.hpp"
#include "cli/terminal/line_dialogues.hpp"
#include "cli/terminal/list_dialogues.hpp"

namespace qob::cli {
namespace {

// The dialogue must not run on an empty list: its `press` computes `items_.size() - 1`, which
// would wrap, and its `answer_text` indexes the list.
Result<void> ask_from_list(std::string_view question, const Strings& items, SingleChoice& dialogue) {
  return items.empty() ? fail("there is nothing to choose from") : ask(question, dialogue);
}

}  // namespace

Result<std::string> generic_input(std::string_view prompt_key, std::string_view failure_key,
                                  const std::string& default_text) {
  TextInput input(default_text);
  if (const auto asked = ask(translate(prompt_key), input); !asked) {
    return fail("{} :{}", translate(failure_key), asked.error());
  }
  return input.answer_text();
}

Result<std::size_t> generic_select_index(std::string_view prompt_key, const Strings& items) {
  SingleChoice choice(items);
  QOB_CHECK(ask_from_list(translate(prompt_key), items, choice).map_error(context("Failed to select")));
  return choice.current();
}

Result<std::string> generic_select(std::string_view prompt_key, const Strings& items) {
  QOB_TRY(const auto index, generic_select_index(prompt_key, items));
  return items[index];
}

Result<Strings> generic_multiselect(std::string_view prompt_key, const Strings& items) {
  // One `true` ticks the first item, and the constructor fills in the rest as unticked. With
  // `may_quit` off, neither Escape nor "q" ends the question.
  MultipleChoice choice(items, {true}, /*may_quit=*/false);
  QOB_CHECK(ask_from_list(translate(prompt_key), items, choice).map_error(context("Failed to select")));
  auto chosen = choice.chosen_items();
  // Enter ends the dialogue even with nothing ticked, so the empty choice is caught here.
  if (chosen.empty()) {
    return fail("You must select at least one option");
  }
  return chosen;
}

Result<bool> generic_confirm(std::string_view prompt_key, bool default_answer) {
  Confirmation confirmation(default_answer);
  QOB_CHECK(ask(translate(prompt_key), confirmation));
  return confirmation.answer();
}

Result<std::vector<std::size_t>> ask_multiple_choice(std::string_view question, const Strings& items,
                                                     std::vector<bool> chosen) {
  MultipleChoice choice(items, std::move(chosen), /*may_quit=*/true);
  QOB_CHECK(ask_from_list(question, items, choice));
  return choice.chosen_positions();
}

}  // namespace qob::cli
