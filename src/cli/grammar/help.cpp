#include "cli/grammar/help.hpp"

#include <algorithm>
#include <vector>

#include "cli/terminal/style.hpp"
#include "cli/terminal/text_layout.hpp"

namespace qob::cli {
namespace {

constexpr std::size_t kMargin = 2;
constexpr std::size_t kHangingIndent = 10;

struct Row {
  std::string label;
  std::string description;
};

std::string usage_line(const CommandDefinition& program, const CommandDefinition& command) {
  const auto name = &command == &program ? program.name : program.name + " " + command.name;
  Strings operands = {"[OPTIONS]"};
  for (const auto& argument : command.positionals()) {
    operands.push_back(argument.placeholder());
  }
  if (!command.subcommands.empty()) {
    operands.emplace_back("[COMMAND]");
  }
  return fmt::format("{} {} {}\n", styled(style::kUsage, "Usage:"), styled(style::kLiteral, name),
                     styled(style::kPlaceholder, join(operands, " ")));
}

std::string label_of(const Argument& argument) {
  auto value = styled(style::kPlaceholder, argument.placeholder());
  if (argument.positional) {
    return value;
  }
  const auto letter = argument.short_name() ? styled(style::kLiteral, *argument.short_name()) + "," : "   ";
  return letter + " " + styled(style::kLiteral, *argument.long_name()) + (argument.takes_value() ? " " + value : "");
}

std::vector<Row> rows_of(const std::vector<Argument>& arguments) {
  std::vector<Row> rows;
  for (const auto& argument : arguments) {
    auto description = argument.help.value_or("");
    if (argument.default_value) {
      description += fmt::format(" [default: {}]", *argument.default_value);
    }
    if (const auto values = argument.possible_values(); argument.takes_value() && !values.empty()) {
      description += fmt::format(" [possible values: {}]", join(values, ", "));
    }
    rows.push_back({label_of(argument), description});
  }
  return rows;
}

std::string section(std::string_view title, const std::vector<Row>& rows, std::size_t columns) {
  std::size_t beside = 0;
  for (const auto& row : rows) {
    beside = std::max(beside, kMargin + display_width(row.label) + kMargin);
  }
  // Long labels would squeeze the descriptions, which then go below them.
  const bool below = beside > columns / 2;
  const std::size_t indent = below ? kHangingIndent : beside;

  std::string text = rows.empty() ? "" : fmt::format("\n{}\n", styled(style::kHeader, title));
  for (const auto& row : rows) {
    std::string line = std::string(kMargin, ' ') + row.label;
    bool has_room = !below;
    for (const auto& piece : wrap_words(row.description, columns - std::min(columns, indent))) {
      if (!std::exchange(has_room, false)) {
        text += std::exchange(line, "") + "\n";
      }
      line += std::string(indent - display_width(line), ' ') + piece;
    }
    text += line + (below && &row != &rows.back() ? "\n\n" : "\n");
  }
  return text;
}

}  // namespace

std::string help_text(const CommandDefinition& program, const CommandDefinition& command, bool detailed,
                      std::size_t columns) {
  std::vector<Row> subcommands;
  subcommands.reserve(command.subcommands.size());
  for (const auto& subcommand : command.subcommands) {
    subcommands.push_back({styled(style::kLiteral, subcommand.name), subcommand.about});
  }
  const auto& about = detailed && !command.long_about.empty() ? command.long_about : command.about;
  return join(wrap_words(about, columns), "\n") + "\n\n" + usage_line(program, command) +
         section("Commands:", subcommands, columns) + section("Arguments:", rows_of(command.positionals()), columns) +
         section("Options:", rows_of(command.options()), columns);
}

std::string mistake_text(const CommandDefinition& program, const CommandDefinition& command, std::string_view complaint,
                         std::string_view tip) {
  const auto advice = tip.empty() ? "" : fmt::format("  {} {}\n\n", styled(style::kValid, "tip:"), tip);
  return fmt::format("{} {}\n\n{}{}\nFor more information, try '{}'.\n", styled(style::kError, "error:"), complaint,
                     advice, usage_line(program, command), styled(style::kLiteral, "--help"));
}

}  // namespace qob::cli
