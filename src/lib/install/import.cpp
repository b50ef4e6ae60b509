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

/// An import may be the first thing that qob does in a home.
Result<void> create_if_missing(const Path& file) {
  const auto status = file_status(file);
  if (status || status.error().kind != ErrorKind::NotFound) {
    return status.map([](const auto&) {});
  }
  log::info("Config file not found, creating a new one at: {}", file);
  Settings settings = Settings::defaults();
  settings.orvik_versions = Strings();
  settings.qev_orvik_json_path = file.parent().text();
  if (const auto saved = save_installations_file(settings); !saved) {
    log::error("Failed to create config file: {}", saved.error());
    return fail(saved.error());
  }
  log::info("Created new config file at: {}", file);
  return {};
}

/// The scripts of each record, as the records lie beside the entries of the file.
Result<Strings> settle(const Installations& known, std::vector<Import>& imports) {
  QOB_CHECK(check_names_lie_apart(known, imports));
  QOB_CHECK(check_ids_are_free(known, imports));
  settle_scripts(known, imports);
  Strings scripts;
  for (const auto& [entry, context] : imports) {
    scripts.push_back(entry.activation_script.value_or(""));
  }
  return scripts;
}

/// The scripts run programs of the installation, which may take the file's lock to select it: they are written before
/// the entries, outside the lock.
Result<void> write_scripts(const std::vector<Import>& imports) {
  for (const auto& [entry, scripts] : imports) {
    QOB_CHECK(setup_activation_environment(scripts, {}));
  }
  return {};
}

/// A script selects its installation by its name as it runs, which an import does not do: a selection of an entry of
/// one of those names goes back to what it was before, and only another's stays.
void keep_selection(OrvikConfig& config, const std::vector<Import>& imports, const std::string& before) {
  const auto* selected = config.selected_installation();
  const bool by_a_script =
      selected && config.orvik_selected_id != before &&
      std::ranges::any_of(imports, [&](const Import& import) { return import.entry.name == selected->name; });
  if (by_a_script) {
    const bool was_there = std::ranges::count(config.orvik_installed, before, &OrvikInstallation::id) > 0;
    config.orvik_selected_id = was_there ? before : std::string();
  }
}

enum class Recorded { Yes, ScriptsTaken };

/// Checks and settles the records again under the file's lock, beside what other runs changed meanwhile: their
/// selections, removals and the scripts that their entries record. Where another run took scripts that this import
/// wrote, nothing is recorded, and they are to be written again under the names that are free now.
Result<Recorded> record_entries(const Path& file, std::vector<Import>& imports, const Strings& written,
                                const std::string& selected_before) {
  Recorded recorded = Recorded::Yes;
  QOB_CHECK(change_installations_file(file, [&](OrvikConfig& config) -> Result<void> {
    QOB_TRY(const auto settled, settle(config.orvik_installed, imports));
    if (settled != written) {
      recorded = Recorded::ScriptsTaken;
      return {};
    }
    keep_selection(config, imports, selected_before);
    Installations entries;
    for (const auto& [entry, scripts] : imports) {
      entries.push_back(entry);
    }
    config.merge_installations(std::move(entries));
    return {};
  }));
  return recorded;
}

}  // namespace

Result<void> update_config_file_env(const Path& tool_set_file, const std::optional<Path>& installations_file) {
  QOB_TRY(auto imports, plan_imports(tool_set_file));
  const Path file = installations_file ? *installations_file : get_default_config_path();
  QOB_CHECK(create_if_missing(file));
  // Nothing is written for a record that does not fit.
  QOB_TRY(const auto before, OrvikConfig::from_file(file));
  QOB_TRY(auto written, settle(before.orvik_installed, imports));
  for (;;) {
    QOB_CHECK(write_scripts(imports));
    QOB_TRY(const auto recorded, record_entries(file, imports, written, before.orvik_selected_id));
    if (recorded == Recorded::Yes) {
      break;
    }
    QOB_TRY(written, OrvikConfig::from_file(file).and_then(
                         [&](const OrvikConfig& config) { return settle(config.orvik_installed, imports); }));
  }
  log::debug("Updated config file with new tool set");
  return {};
}

}  // namespace qob
