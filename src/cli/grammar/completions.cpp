#include "cli/grammar/completions.hpp"

#include <array>
#include <utility>
#include <vector>

#include "base/embedded.hpp"
#include "base/placeholders.hpp"
#include "base/quoting.hpp"

namespace qob {
EmbeddedFiles completion_templates();
}

namespace qob::cli {
namespace {

/// What may follow "qob", "qob install" or "qob install --cleanup". Only options that take a value have an entry.
using WordTable = std::vector<std::pair<std::string, Strings>>;

void add_words(WordTable& table, const std::string& key, const CommandDefinition& command) {
  auto words = command.subcommand_names();
  for (const auto& argument : command.arguments) {
    const auto own = argument.positional ? argument.possible_values() : argument.names();
    words.insert(words.end(), own.begin(), own.end());
    for (const auto& name : argument.takes_value() ? argument.names() : Strings()) {
      table.emplace_back(key + " " + name, argument.possible_values());
    }
  }
  table.emplace_back(key, words);
  for (const auto& subcommand : command.subcommands) {
    add_words(table, key + " " + subcommand.name, subcommand);
  }
}

/// `row` is given a key and its words. Neither holds anything that needs escaping.
NamedValues word_table(const CommandDefinition& program, std::string_view row) {
  WordTable table;
  add_words(table, program.name, program);
  Strings rows;
  for (const auto& [key, words] : table) {
    rows.push_back(fmt::format(fmt::runtime(row), key, join(words, " ")));
  }
  return {{"table", join(rows, "\n")}};
}

/// The first sentence of the help, which is all that fits beside a candidate.
std::string summary(const Argument& argument) {
  const auto help = argument.help.value_or("");
  return std::string(trim_end(help.substr(0, help.find(". ")), ". "));
}

std::string quote_fish(std::string_view text) {
  return "'" + replace_all(replace_all(text, "\\", "\\\\"), "'", "\\'") + "'";
}

std::string fish_rule(const Argument& argument) {
  const auto values = argument.takes_value() ? argument.possible_values() : Strings();
  auto rule = values.empty() ? "" : " -a " + quote_fish(join(values, " "));
  rule += argument.takes == Takes::Path ? " -F" : " -f";
  if (argument.positional) {
    return rule;
  }
  return fmt::format("{} -l {}{}{} -d {}", argument.letter != 0 ? fmt::format(" -s {}", argument.letter) : "",
                     argument.long_name()->substr(2), argument.takes_value() ? " -r" : "", rule,
                     quote_fish(summary(argument)));
}

NamedValues fish_values(const CommandDefinition& program) {
  Strings rules;
  Strings options_with_value;
  const auto add = [&](std::string_view subcommand, std::string_view rule) {
    rules.push_back(fmt::format("complete -c {} -n '__qob_subcommand_is \"{}\"'{}", program.name, subcommand, rule));
  };
  for (const auto& option : program.arguments) {
    add("", fish_rule(option));
    if (option.takes_value()) {
      options_with_value.push_back(join(option.names(), " "));
    }
  }
  for (const auto& command : program.subcommands) {
    add("", fmt::format(" -a {} -d {}", command.name, quote_fish(command.about)));
    for (const auto& argument : command.arguments) {
      add(command.name, fish_rule(argument));
    }
  }
  return {{"options_with_value", join(options_with_value, " ")}, {"rules", join(rules, "\n")}};
}

std::string zsh_value(const Argument& argument) {
  const auto values = argument.possible_values();
  const auto offered = !values.empty() ? "(" + join(values, " ") + ")" : argument.takes == Takes::Path ? "_files" : " ";
  return fmt::format(":{}:{}", trim(argument.placeholder(), "<>[]"), offered);
}

/// The operands of `_arguments`, each on a continued line.
std::string zsh_arguments(const CommandDefinition& command, std::string_view indent) {
  std::string lines;
  for (const auto& argument : command.arguments) {
    const auto add = [&](const std::string& operand) {
      lines += fmt::format(" \\\n{}{}", indent, quote_shell(operand));
    };
    if (argument.positional) {
      add((argument.required ? "" : ":") + zsh_value(argument));
    }
    const auto once = argument.takes == Takes::Count ? "*" : "(" + join(argument.names(), " ") + ")";
    const auto help = "[" + replace_all(replace_all(summary(argument), "\\", "\\\\"), "]", "\\]") + "]";
    for (const auto& name : argument.names()) {
      const auto* joint = name == argument.long_name() ? "=" : "+";
      add(once + name + (argument.takes_value() ? joint + help + zsh_value(argument) : help));
    }
  }
  return lines;
}

NamedValues zsh_values(const CommandDefinition& program) {
  Strings subcommands;
  Strings cases;
  for (const auto& command : program.subcommands) {
    subcommands.push_back("    " + quote_shell(command.name + ":" + command.about));
    cases.push_back(
        fmt::format("    {})\n      _arguments -s -S{}\n      ;;", command.name, zsh_arguments(command, "        ")));
  }
  return {{"subcommands", join(subcommands, "\n")},
          {"options", zsh_arguments(program, "    ")},
          {"cases", join(cases, "\n")}};
}

struct Shell {
  std::string_view name;
  std::string_view template_file;
  NamedValues (*values)(const CommandDefinition& program);
};

constexpr std::array<Shell, 5> kShells = {{
    {"bash", "qob.bash", [](const auto& program) { return word_table(program, "    '{}') words='{}' ;;"); }},
    {"elvish", "qob.elv", [](const auto& program) { return word_table(program, "    &'{}'=[{}]"); }},
    {"fish", "qob.fish", fish_values},
    {"powershell", "qob.ps1", [](const auto& program) { return word_table(program, "        '{}' = '{}'"); }},
    {"zsh", "qob.zsh", zsh_values},
}};

}  // namespace

Strings completion_shells() {
  Strings names;
  for (const auto& shell : kShells) {
    names.emplace_back(shell.name);
  }
  return names;
}

Result<std::string> completion_script(std::string_view shell, const CommandDefinition& program) {
  for (const auto& known : kShells) {
    if (known.name == shell) {
      return fill_placeholders(*find_embedded(completion_templates(), known.template_file), "{{", "}}",
                               known.values(program));
    }
  }
  return fail("No completions for the shell {}", shell);
}

}  // namespace qob::cli
