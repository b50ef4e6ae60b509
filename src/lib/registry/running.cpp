#include "registry/running.hpp"

#include "activation/commands.hpp"
#include "host/files.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "registry/named_installation.hpp"

namespace qob {
namespace {

/// A shell would only complain about a missing script, and then go on outside the environment.
Result<Path> existing_activation_script(std::string_view identifier, const std::optional<Path>& file) {
  QOB_TRY(auto script, find_activation_script(identifier, file));
  if (!is_file(script)) {
    return fail("Activation script not found: {}", script);
  }
  return script;
}

}  // namespace

Result<Path> find_activation_script(std::string_view identifier, const std::optional<Path>& file) {
  QOB_TRY(const auto named, identifier_after_replacement(identifier, file.value_or(get_default_config_path())));
  QOB_TRY(auto installations, load_installations(file).map_error(context("Failed to list installed versions")));
  const auto installation = take_matching_installation(std::move(installations), named);
  if (!installation) {
    return not_installed(identifier);
  }
  if (!installation->activation_script) {
    return fail("Installation {} has no activation script set", identifier);
  }
  return Path(*installation->activation_script);
}

Result<std::uint32_t> run_command_in_installation(std::string_view identifier, std::string_view command,
                                                  const std::optional<Path>& file) {
  QOB_TRY(const auto script, existing_activation_script(identifier, file));
  return run_command_with_activation_script(script, command);
}

Result<std::uint32_t> open_shell_in_installation(std::string_view identifier, const std::optional<Path>& file) {
  QOB_TRY(const auto script, existing_activation_script(identifier, file));
  return open_interactive_shell(script);
}

}  // namespace qob
