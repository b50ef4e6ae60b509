#include "cli/grammar/command_line.hpp"

#include <algorithm>

#include "cli/grammar/completions.hpp"
#include "cli/grammar/install_args.hpp"

namespace qob::cli {
namespace {

Argument positional(std::string id, std::optional<std::string> help, Takes takes = Takes::Text) {
  return {.id = std::move(id), .takes = takes, .positional = true, .help = std::move(help)};
}

Argument required(Argument argument, Strings choices = {}) {
  argument.required = true;
  argument.choices = std::move(choices);
  return argument;
}

CommandDefinition subcommand(std::string name, std::string about, std::vector<Argument> arguments = {}) {
  return {.name = std::move(name), .about = std::move(about), .arguments = std::move(arguments)};
}

std::vector<Argument> top_level_options() {
  return {
      locale_option(),
      verbose_option(),
      log_file_option(),
      {.id = "do_not_track",
       .takes = Takes::Boolean,
       .global = true,
       .default_value = "false",
       .help = "If set to true, the installer will not send any usage data. Default is false."},
      {.id = "qev_orvik_json_path",
       .takes = Takes::Path,
       .global = true,
       .help = "Path to directory for qob_orvik.json. During install, the configuration file is saved here. For "
               "version management commands (list, select, rename, remove, etc.), it specifies where to read the file. "
               "Defaults to ~/.vantrel/tools on POSIX, C:\\Vantrel\\tools on Windows."},
  };
}

std::vector<CommandDefinition> subcommands() {
  const auto installing = install_options();
  const auto identifier = positional("identifier", "ID, name or path of the ORVIK installation");
  const Argument outdated = {
      .id = "outdated",
      .takes = Takes::Nothing,
      .help = "Show only tools whose installed version is older than the latest available in tools.json"};
  return {
      subcommand("install", "Install QEV-ORVIK versions", installing),
      subcommand("list", "List installed QEV-ORVIK versions"),
      subcommand("list-tools", "List tools declared in an installed QEV-ORVIK's tools.json, with on-disk status",
                 {identifier, outdated}),
      subcommand("list-features",
                 "List features declared in an installed QEV-ORVIK's requirements.json, with install status",
                 {identifier}),
      subcommand("select", "Select an QEV-ORVIK version as active",
                 {positional("version", "Version to select as active")}),
      subcommand("discover", "Discover available QEV-ORVIK versions (not implemented yet)"),
      subcommand("remove", "Remove specific QEV-ORVIK version", {positional("version", "Version to remove")}),
      subcommand("rename", "Rename specific QEV-ORVIK version",
                 {positional("version", "Version to rename"), positional("new_name", std::nullopt)}),
      subcommand("run", "Run command in the context of a specific QEV-ORVIK version",
                 {required(positional("command", "Command to run")),
                  positional("orvik", "ID, name or version of orvik to run")}),
      subcommand("shell", "Start an interactive shell with the environment of a specific QEV-ORVIK version activated",
                 {positional("orvik", "ID, name or version of orvik to activate")}),
      subcommand("import", "Import existing QEV-ORVIK installation using tools_set_config.json",
                 {positional("path", "Import using existing config file", Takes::Path)}),
      subcommand("purge", "Purge all QEV-ORVIK installations"),
      subcommand("wizard", "Run the QEV-ORVIK Installer Wizard", installing),
      subcommand("gui", "Run the QEV-ORVIK Installer GUI with arguments passed through command line", installing),
      subcommand("fix", "Fix the QEV-ORVIK installation by reinstalling the tools and dependencies", installing),
      subcommand("install-drivers", "Install drivers for QEV-ORVIK. This is only available on Windows platforms"),
      subcommand("completions", "Generate shell completion script to stdout",
                 {required(positional("shell", "Shell for which to generate completion."), completion_shells())}),
      subcommand("help-json", "Print help in JSON format for machine reading"),
  };
}

}  // namespace

Argument locale_option() {
  return {.id = "locale", .letter = 'l', .help = "Set the language for the wizard (en, cn)"};
}

Argument verbose_option() {
  return {.id = "verbose",
          .letter = 'v',
          .takes = Takes::Count,
          .global = true,
          .help = "Increase verbosity level (can be used multiple times)"};
}

Argument log_file_option() {
  return {.id = "log_file", .takes = Takes::Path, .help = "file in which logs will be stored (default: qob.log)"};
}

CommandDefinition build_cli_command() {
  return {.name = "qob",
          .about = "QEV-ORVIK Installation Manager",
          .long_about = "All you need to manage your QEV-ORVIK installations",
          .arguments = top_level_options(),
          .subcommands = subcommands()};
}

CommandDefinition finalised_cli_command() {
  auto program = build_cli_command();
  program.arguments.push_back(
      {.id = "help", .letter = 'h', .takes = Takes::Nothing, .global = true, .help = "Print help"});
  program.arguments.push_back({.id = "version", .letter = 'V', .takes = Takes::Nothing, .help = "Print version"});

  program.subcommands.push_back(subcommand("help", "Print this message or the help of the given subcommand",
                                           {positional("command", "Subcommand to describe")}));
  program.subcommands.back().arguments.front().choices = program.subcommand_names();

  for (auto& command : program.subcommands) {
    for (const auto& option : program.arguments) {
      if (option.global && std::ranges::count(command.arguments, option.id, &Argument::id) == 0) {
        command.arguments.push_back(option);
      }
    }
  }
  return program;
}

}  // namespace qob::cli
