#include "catalogue/tool_check.hpp"

#include "base/log.hpp"
#include "base/pattern.hpp"
#include "catalogue/tool_exports.hpp"
#include "catalogue/version_text.hpp"
#include "host/files.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"

namespace qob {
namespace {

using Kind = ToolInstallStatus::Kind;

std::vector<Path> executable_directories(const Tool& tool, const Path& directory) {
  return tool.export_paths.empty() ? std::vector{directory} : export_directories(tool, directory);
}

/// The tool's own copy of `program`, else the bare name.
std::string program_to_run(const std::string& program, const std::vector<Path>& directories) {
  const auto names = on_windows() ? Strings{program, program + ".exe"} : Strings{program};
  for (const auto& directory : directories) {
    for (const auto& name : names) {
      if (const auto candidate = directory / name; is_file(candidate)) {
        log::debug("Found exact tool at: {}", candidate);
        return candidate.text();
      }
    }
  }
  log::debug("Exact tool not found at path: {}, falling back to version command", directories.front() / program);
  return program;
}

Result<CommandOutput> run_version_command(const Strings& command, const std::vector<Path>& directories) {
  auto path = fmt::format("{}", fmt::join(directories, path_separator()));
  // An empty entry would stand for the working directory.
  if (const auto inherited = environment_variable("PATH"); inherited && !inherited->empty()) {
    path += fmt::format("{}{}", path_separator(), *inherited);
  }
  return execute_command_with_env(program_to_run(command.front(), directories), {command.begin() + 1, command.end()},
                                  {{"PATH", path}});
}

bool is_expected_version(std::string_view found, std::string_view expected) {
  return same_major_minor(found, expected) || collapse_underscores(found) == collapse_underscores(expected);
}

Result<ToolInstallStatus> judge_answer(const CommandOutput& answer, const std::string& version_regex,
                                       const std::string& expected) {
  QOB_TRY(const auto pattern, Pattern::compile(version_regex).map_error(context("Invalid regex '{}'", version_regex)));
  const auto output = to_valid_utf8(answer.output);
  const auto groups = pattern.search(output + "\n" + to_valid_utf8(answer.errors));
  const auto found = groups && groups->size() > 1 ? (*groups)[1] : std::nullopt;
  return ToolInstallStatus{
      .kind = found && is_expected_version(*found, expected) ? Kind::Installed : Kind::VersionMismatch,
      .found = found.value_or(fmt::format("Unknown version from output: {}", trim(output))),
      .expected = expected};
}

}  // namespace

Result<ToolInstallStatus> verify_tool_installation(const std::string& tool_name, const ToolsFile& catalogue,
                                                   const Path& install_directory) {
  const auto* tool = find_tool(catalogue.tools, tool_name);
  if (!tool) {
    return fail("Tool '{}' not found in tools file", tool_name);
  }
  const auto* version = tool->version_to_install();
  if (!version) {
    return fail("No version found for tool '{}'", tool_name);
  }
  const auto& expected = version->name;
  log::debug("Checking tool: {}, expected version: {} and install dir: {}", tool_name, expected, install_directory);

  const ToolInstallStatus not_installed{.kind = Kind::NotInstalled, .expected = expected};
  const auto directories = executable_directories(*tool, tool_directory(install_directory, tool_name, expected));
  if (tool->version_cmd.empty() || tool->version_cmd.front().empty()) {
    const ToolInstallStatus installed{.kind = Kind::Installed, .found = expected, .expected = expected};
    return std::ranges::all_of(directories, exists) ? installed : not_installed;
  }
  const auto answer = run_version_command(tool->version_cmd, directories);
  return answer ? judge_answer(*answer, tool->version_regex, expected) : not_installed;
}

std::string collapse_underscores(std::string_view text) {
  std::string collapsed;
  for (const char character : text) {
    if (character != '_' || !collapsed.ends_with('_')) {
      collapsed += character;
    }
  }
  return collapsed;
}

}  // namespace qob
