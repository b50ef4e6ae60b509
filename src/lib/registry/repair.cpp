#include "registry/repair.hpp"

#include <algorithm>
#include <functional>
#include <iterator>

#include "base/log.hpp"
#include "catalogue/version_names.hpp"
#include "git/staged_checkout.hpp"
#include "host/path_forms.hpp"
#include "registry/installations_file.hpp"
#include "registry/installed_versions.hpp"
#include "registry/own_scripts.hpp"
#include "registry/stored_settings.hpp"
#include "settings/binary_copy.hpp"

namespace qob {
namespace {

/// The one with `entry_id` among those of `directory`; without an id, those that spell the directory so, and when
/// there are none, all that mean it.
Installations entries_of(const Path& directory, const Path& file, const std::optional<std::string>& entry_id) {
  const auto installations = load_installations(file);
  if (!installations) {
    log::info("Failed to list installed versions. Using default naming.");
    return {};
  }
  Installations entries = entries_at(directory, *installations);
  const auto unwanted = [&](const OrvikInstallation& entry) {
    return entry_id ? entry.id != *entry_id : entry.path != directory.text();
  };
  if (entry_id || std::ranges::any_of(entries, std::not_fn(unwanted))) {
    std::erase_if(entries, unwanted);
  }
  return entries;
}

/// Relative tool folders lay under the version's directory. Under the base of a repair they would be in the checkout.
void anchor_tool_folders(Settings& stored, const OrvikInstallation& entry) {
  const Path checkout = entry.path;
  const Path version_directory = stored.path == checkout ? checkout : checkout.parent();
  if (stored.tool_download_folder_name) {
    stored.tool_download_folder_name = (version_directory / *stored.tool_download_folder_name).text();
  }
  if (!Path(stored.tool_install_folder_name.value_or("")).is_absolute()) {
    stored.tool_install_folder_name = entry.orvik_tools_path;
  }
}

std::optional<Settings> recover_settings(const OrvikInstallation& entry) {
  if (!entry.installation_config) {
    log::warn("No installation_config stored for {}. Falling back to defaults.", entry.name);
    return std::nullopt;
  }
  auto stored = deserialize_settings_binary(*entry.installation_config);
  if (!stored) {
    log::warn("Failed to deserialize installation_config for {}: {}. Falling back to defaults.", entry.name,
              stored.error());
    return std::nullopt;
  }
  log::info("Recovered original installation settings for {}", entry.name);
  if (const auto version = stored_version_of(entry); version || !stored->orvik_versions) {
    stored->orvik_versions = Strings{version.value_or(entry.name)};
  }
  anchor_tool_folders(*stored, entry);
  return *stored;
}

Settings defaults_for(const OrvikInstallation& entry) {
  Settings settings = Settings::defaults();
  settings.orvik_versions = Strings{entry.name};
  settings.tool_install_folder_name = entry.orvik_tools_path;
  return settings;
}

void mark_being_repaired(const OrvikInstallation& entry, const Path& file) {
  if (const auto marked = update_installation_status(file, entry.id, InstallationStatus::BeingRepaired); !marked) {
    log::error("Failed to mark installation as being repaired: {}", marked.error());
  } else {
    log::info("Marked installation {} as being repaired", entry.name);
  }
}

/// Before anything is marked: the name becomes the folders and scripts again, and one that could not would leave the
/// entry stranded as being repaired.
Result<void> check_names_can_be_repaired(const Installations& entries) {
  for (const auto& entry : entries) {
    QOB_CHECK(check_version_name(entry.name).map_error([&](const Error& cause) {
      return cause.reworded(
          fmt::format("{}. Rename it with `qob rename {} <new name>` first", cause.message, entry.id));
    }));
  }
  return {};
}

/// Of several entries for one directory, the last that has them gives the settings and the very last the name.
Settings take_up_entries(const Installations& entries, const Path& file) {
  std::optional<Settings> recovered;
  std::map<std::string, std::string> pending;
  for (const auto& entry : entries) {
    log::info("Found existing ORVIK version: {} (id: {})", entry.name, entry.id);
    if (auto stored = recover_settings(entry)) {
      recovered = std::move(stored);
      recovered->config_file = file;
    }
    pending[entry.name] = entry.id;
    mark_being_repaired(entry, file);
  }
  const OrvikInstallation& last = entries.back();
  Settings settings = recovered.value_or(defaults_for(last));
  settings.path = last.path;
  settings.path_is_framework_directory = !holds_data(expand_tilde(last.path));
  settings.version_name = last.name;
  settings.pending_installation_ids = std::move(pending);
  return settings;
}

Settings defaults_at(const Path& directory) {
  Settings settings = Settings::defaults();
  settings.path = directory;
  return settings;
}

}  // namespace

Result<void> update_installation_status(const Path& file, std::string_view identifier, InstallationStatus status) {
  return change_installations_file(file, [&](OrvikConfig& config) {
    config.set_installation_status(identifier, status);
    return Result<void>();
  });
}

Installations entries_at(const Path& directory, const Installations& installations) {
  Installations entries;
  std::ranges::copy_if(installations, std::back_inserter(entries),
                       [&](const OrvikInstallation& entry) { return entry.lies_at(directory.text()); });
  return entries;
}

Result<Settings> prepare_installation_fix(const Path& directory, const std::optional<Path>& file,
                                          const std::optional<std::string>& entry_id) {
  log::info("Fixing ORVIK installation at path: {}", directory);
  const Path installations_file = file.value_or(get_default_config_path());
  const Installations entries = entries_of(directory, installations_file, entry_id);
  QOB_CHECK(check_names_can_be_repaired(entries));
  Settings settings = entries.empty() ? defaults_at(directory) : take_up_entries(entries, installations_file);
  settings.qev_orvik_json_path = installations_file.parent().text();
  settings.non_interactive = true;
  settings.install_all_prerequisites = true;
  settings.config_file_save_path.reset();
  // A repair writes the scripts that the entry records, and settles them only where it records none of its name.
  settle_scripts_names(settings);
  return settings;
}

}  // namespace qob
