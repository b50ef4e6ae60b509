#include "cli/grammar/parser.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include "base/version.hpp"
#include "cli/grammar/command_line.hpp"
#include "cli/grammar/help.hpp"
#include "cli/grammar/mistakes.hpp"
#include "cli/terminal/text_layout.hpp"
#include "host/screen.hpp"

namespace qob::cli {
namespace {

std::size_t help_columns() {
  constexpr std::size_t kWidest = 120;
  // When the help goes through a pager, standard error still knows the screen.
  for (const auto stream : {StandardStream::Output, StandardStream::Errors}) {
    if (const auto screen = screen_size(stream)) {
      return std::min(screen->columns, kWidest);
    }
  }
  return kWidest;
}

bool looks_like_option(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

class Parser {
 public:
  explicit Parser(const Strings& words) : rest_(words) {}

  Result<Cli, ParseError> parse() {
    if (const auto invalid = std::ranges::find_if_not(rest_, is_valid_utf8); invalid != rest_.end()) {
      return refuse(invalid_text(*invalid));
    }
    while (!rest_.empty()) {
      QOB_CHECK(read_word(next_word()));
    }
    for (const auto& argument : command_->positionals()) {
      if (argument.required && !cli_.arguments.text(argument.id)) {
        return refuse(missing_argument(argument));
      }
    }
    if (cli_.command == "help") {
      const auto topic = cli_.arguments.text("command");
      return show_help(topic ? *program_.find_subcommand(*topic) : program_, true);
    }
    cli_.locale = top_level_.text("locale");
    cli_.log_file = top_level_.text("log_file");
    cli_.do_not_track = top_level_.boolean("do_not_track").value_or(false);
    cli_.qev_orvik_json_path = top_level_.text("qev_orvik_json_path");
    return cli_;
  }

 private:
  using Step = Result<void, ParseError>;

  const std::string& next_word() { return std::exchange(rest_, rest_.subspan(1)).front(); }

  Step read_word(const std::string& word) {
    if (options_ended_ || !looks_like_option(word)) {
      return cli_.command ? read_positional(word) : read_subcommand(word);
    }
    if (word == "--") {
      options_ended_ = true;
      return {};
    }
    return word.starts_with("--") ? read_long_option(word) : read_short_options(std::string_view(word).substr(1));
  }

  Step read_subcommand(const std::string& word) {
    const auto* subcommand = program_.find_subcommand(word);
    if (subcommand == nullptr) {
      return refuse(unknown_subcommand(program_, word));
    }
    command_ = subcommand;
    cli_.command = word;
    return {};
  }

  Step read_positional(const std::string& word) {
    for (const auto& argument : command_->positionals()) {
      if (!cli_.arguments.text(argument.id)) {
        return store(argument, word);
      }
    }
    return refuse(surplus_argument(word));
  }

  Step read_long_option(const std::string& word) {
    const auto name_and_value = split_once(word, "=");
    const std::string name(name_and_value ? name_and_value->first : word);
    QOB_TRY(const auto option, find_option(name));
    return read_option(option, name, name_and_value ? std::optional(name_and_value->second) : std::nullopt);
  }

  /// Flags may stand together; the first letter that takes a value takes the rest of the word.
  Step read_short_options(std::string_view letters) {
    while (!letters.empty()) {
      const auto letter = first_character(letters);
      letters.remove_prefix(letter.size());
      const auto name = fmt::format("-{}", letter);
      QOB_TRY(const auto option, find_option(name));
      if (letters.starts_with('=')) {
        return read_option(option, name, letters.substr(1));
      }
      if (option.takes_value() && !letters.empty()) {
        return read_option(option, name, letters);
      }
      QOB_CHECK(read_option(option, name, std::nullopt));
    }
    return {};
  }

  Result<Argument, ParseError> find_option(const std::string& name) const {
    for (const auto& argument : command_->arguments) {
      if (contains(argument.names(), name)) {
        return argument;
      }
    }
    return refuse(unknown_option(program_, *command_, name));
  }

  Step read_option(const Argument& option, std::string_view name, std::optional<std::string_view> attached) {
    if (!option.takes_value()) {
      return attached ? refuse(unwanted_value(option, *attached)) : read_flag(option, name);
    }
    if (attached) {
      return store(option, std::string(*attached));
    }
    if (rest_.empty() || looks_like_option(rest_.front())) {
      return refuse(missing_value(option));
    }
    return store(option, next_word());
  }

  Step read_flag(const Argument& flag, std::string_view name) {
    if (flag.id == "help") {
      return show_help(*command_, name == flag.long_name());
    }
    if (flag.id == "version") {
      return fail(ParseError{.requested = true, .text = fmt::format("{} {}\n", program_.name, program_version())});
    }
    if (flag.takes == Takes::Count) {
      cli_.verbose += cli_.verbose < std::numeric_limits<decltype(cli_.verbose)>::max() ? 1 : 0;
      return {};
    }
    return store(flag, "true");
  }

  Step store(const Argument& argument, const std::string& value) {
    auto& matches = argument.global || !cli_.command ? top_level_ : cli_.arguments;
    if (matches.text(argument.id)) {
      return refuse(repeated_option(argument));
    }
    if (const auto possible = argument.possible_values(); !possible.empty() && !contains(possible, value)) {
      return refuse(impossible_value(argument, value));
    }
    const auto checked = argument.check != nullptr ? argument.check(value) : value;
    if (!checked) {
      return refuse(refused_value(argument, value, checked.error()));
    }
    matches.set(argument.id, *checked);
    return {};
  }

  tl::unexpected<ParseError> show_help(const CommandDefinition& command, bool detailed) const {
    return fail(ParseError{.requested = true, .text = help_text(program_, command, detailed, help_columns())});
  }

  tl::unexpected<ParseError> refuse(const Mistake& mistake) const {
    return fail(ParseError{.text = mistake_text(program_, *command_, mistake.complaint, mistake.tip)});
  }

  const CommandDefinition program_ = finalised_cli_command();
  const CommandDefinition* command_ = &program_;
  std::span<const std::string> rest_;
  bool options_ended_ = false;
  Matches top_level_;
  Cli cli_;
};

}  // namespace

Result<Cli, ParseError> parse_command_line(const Strings& words) {
  return Parser(words).parse();
}

}  // namespace qob::cli
