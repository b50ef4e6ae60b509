#include "install/import.hpp"

#include <algorithm>

#include "activation/script_names.hpp"
#include "activation/setup.hpp"
#include "base/composition.hpp"
#include "base/log.hpp"
#include "catalogue/version_names.hpp"
#include "host/files.hpp"
#include "host/path_forms.hpp"
#include "registry/install_entries.hpp"
#include "registry/installation_places.hpp"
#include "registry/installations_file.hpp"
#include "registry/own_scripts.hpp"
#include "registry/tool_set.hpp"

namespace qob {
namespace {

struct Import {
  OrvikInstallation entry;
  ActivationScriptContext scripts;
};

Result<std::string> required_variable(const OrvikToolsConfig& record, const std::string& name) {
  const auto found = record.env_vars.find(name);
  if (found == record.env_vars.end()) {
    return fail("The record with id {} has no {} in envVars", record.id, name);
  }
  return found->second;
}

Result<Path> tools_directory_of(const Path& python_environment) {
  for (Path directory = python_environment; !directory.empty(); directory = directory.parent()) {
    if (directory.name() == "python_env") {
      return directory.parent();
    }
  }
  return fail("ORVIK_PYTHON_ENV_PATH does not lie in a python_env directory: {}", python_environment);
}

Variables extra_variables(const OrvikToolsConfig& record) {
  Variables variables(record.env_vars.begin(), record.env_vars.end());
  std::erase_if(variables, [](const auto& pair) { return pair.first == "PATH" || pair.first == "QEV_ORVIK_VERSION"; });
  return variables;
}

Result<Import> plan_import(const OrvikToolsConfig& record) {
  const std::string name = composed(record.orvik_version);
  QOB_CHECK(check_version_name(name));
  QOB_TRY(const Path python_environment, required_variable(record, "ORVIK_PYTHON_ENV_PATH"));
  QOB_TRY(const Path tools, tools_directory_of(python_environment));
  QOB_TRY(const auto search_path, required_variable(record, "PATH"));
  Settings settings = Settings::defaults();
  settings.version_name = name;
  QOB_TRY(const auto paths, settings.get_version_paths(name));

  const Path python = venv_python(python_environment);
  return Import{.entry = {.activation_script = paths.activation_script.text(),
                          .id = std::to_string(record.id),
                          .orvik_tools_path = tools.text(),
                          .name = name,
                          .path = record.orvik_location,
                          .python = python.text()},
                .scripts = {.directory = paths.activation_script_path,
                            .orvik_path = record.orvik_location,
                            .version_name = name,
                            .tools_path = tools,
                            .export_paths = {search_path},
                            .environment = extra_variables(record),
                            .python_env_path = python_environment,
                            .python_bin_path = python}};
}

Result<std::vector<Import>> plan_imports(const Path& tool_set_file) {
  QOB_TRY(const auto text, read_text_file(tool_set_file));
  QOB_TRY(const auto records, parse_tool_set(text).map_error(context("Failed to parse config file")));
  std::vector<Import> imports;
  for (const auto& record : records) {
    QOB_TRY(auto planned, plan_import(record));
    imports.push_back(std::move(planned));
  }
  return imports;
}

/// The merging write would leave such a record out without a word.
Result<void> check_ids_are_free(Installations known, const std::vector<Import>& imports) {
  for (const auto& [entry, scripts] : imports) {
    std::erase_if(known, [&](const OrvikInstallation& other) { return other.is_same_installation(entry); });
  }
  for (const auto& [entry, scripts] : imports) {
    const auto owner = std::ranges::find(known, entry.id, &OrvikInstallation::id);
    if (owner != known.end() && !owner->is_same_installation(entry)) {
      return fail("The id {} already belongs to the installation {} at {}", entry.id, owner->name, owner->path);
    }
    known.push_back(entry);
  }
  return {};
}

/// Each name, checkout and set of scripts is checked beside those of the earlier records and of the installed
/// versions, as an installation's is.
Result<void> check_names_lie_apart(const Installations& known, const std::vector<Import>& imports) {
  const Strings installed = names_of(known);
  Strings earlier;
  InstallationsBeside beside{.installed = known};
  for (const auto& [entry, scripts] : imports) {
    QOB_CHECK(check_new_version_name(entry.name, {.of_the_run = earlier, .installed = installed}));
    QOB_CHECK(check_installation_lies_apart(entry.name, entry.path, beside));
    earlier.push_back(entry.name);
    beside.of_the_run.push_back(entry);
  }
  return {};
}

/// A record that takes a name which an installation at another place has, or an earlier record, gets scripts of its
/// own, as an installation does, so that each activates its own checkout.
void settle_scripts(Installations beside, std::vector<Import>& imports) {
  for (auto& [entry, scripts] : imports) {
    scripts.scripts_name = scripts_name_for(entry.name, expand_tilde(entry.path), scripts.directory, beside);
    entry.activation_script = (scripts.directory / activation_script_name(scripts.scripts_name)).text();
    beside.push_back(entry);
  }
}

Result<OrvikConfig> create_installations_file(const Path& file) {
  log::info("Config file not found, creating a new one at: {}", file);
  Settings settings = Settings::defaults();
  settings.orvik_versions = Strings();
  settings.qev_orvik_json_path = file.parent().text();
  if (const auto saved = save_installations_file(settings)) {
    log::info("Created new config file at: {}", file);
  } else {
    log::error("Failed to create config file: {}", saved.error());
  }
  return OrvikConfig::from_file(file);
}

}  // namespace

Result<void> update_config_file_env(const Path& tool_set_file, const std::optional<Path>& installations_file) {
  QOB_TRY(auto imports, plan_imports(tool_set_file));
  const Path file = installations_file ? *installations_file : get_default_config_path();
  const auto existing = OrvikConfig::from_file(file);
  if (!existing && existing.error().kind != ErrorKind::NotFound) {
    return fail(existing.error());
  }
  const Installations known = existing ? existing->orvik_installed : Installations();
  QOB_CHECK(check_names_lie_apart(known, imports));
  QOB_CHECK(check_ids_are_free(known, imports));
  settle_scripts(known, imports);
  QOB_TRY(auto config, existing ? existing : create_installations_file(file));

  config.orvik_installed.clear();  // The merging write takes the new entries alone.
  for (const auto& [entry, scripts] : imports) {
    QOB_CHECK(setup_activation_environment(scripts, {}));
    config.orvik_installed.push_back(entry);
  }
  QOB_CHECK(config.append_to_file(file).map_error(context("Failed to update config file")));
  log::debug("Updated config file with new tool set");
  return {};
}

}  // namespace qob
