#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/path.hpp"
#include "settings/overrides.hpp"
#include "settings/version_paths.hpp"

namespace qob {

inline constexpr std::string_view kSettingsFileName = "qob_config.toml";

/// A list for each framework version.
using ListsPerVersion = std::map<std::string, Strings>;

/// Replaces an earlier list of that version.
void set_list_for_version(std::optional<ListsPerVersion>& lists, const std::string& version, Strings list);

/// Every choice on which an installation depends. An absent field is not set, which differs from an empty one.
///
/// A stored field also needs its line in settings/fields.hpp.
struct Settings {
  /// The base under which versions are installed, or a framework checkout to use as it is.
  std::optional<Path> path;
  /// The framework directory of the version being worked on.
  std::optional<Path> orvik_path;
  /// The directory of the installations file.
  std::optional<std::string> qev_orvik_json_path;
  /// When relative, these two lie under the version's directory.
  std::optional<std::string> tool_download_folder_name;
  std::optional<std::string> tool_install_folder_name;
  /// Chip targets; "all" stands for every one.
  std::optional<Strings> target;
  /// Version names or commit hashes.
  std::optional<Strings> orvik_versions;
  /// The tool catalogue, relative to the framework directory.
  std::optional<std::string> tools_json_file;
  /// The file that these settings were read from.
  std::optional<Path> config_file;
  std::optional<Path> config_file_save_path;
  std::optional<bool> non_interactive;
  std::optional<bool> wizard_all_questions;
  /// The mirror of the tool downloads.
  std::optional<std::string> mirror;
  std::optional<std::string> orvik_mirror;
  std::optional<std::string> pypi_mirror;
  std::optional<bool> recurse_submodules;
  std::optional<bool> install_all_prerequisites;
  std::optional<Strings> orvik_features;
  std::optional<ListsPerVersion> orvik_features_per_version;
  std::optional<Strings> orvik_tools;
  std::optional<ListsPerVersion> orvik_tools_per_version;
  /// Owner and name of a custom framework repository.
  std::optional<std::string> repo_stub;
  std::optional<bool> skip_prerequisites_check;
  /// The installation's name, in place of the version's.
  std::optional<std::string> version_name;
  std::optional<bool> cleanup;
  std::optional<bool> skip_components_download;
  /// The folder of the Python environments, inside the tool install directory.
  std::optional<std::string> python_env_folder_name;
  std::optional<Path> use_local_archive;
  /// The directory of the activation scripts.
  std::optional<std::string> activation_script_path_override;
  /// Without dots: "python313".
  std::optional<std::string> python_version_override;
  std::optional<bool> create_bat_activation_script;

  // These belong to one run and are never stored.

  /// For each installation name, the id of the entry that this run completes.
  std::optional<std::map<std::string, std::string>> pending_installation_ids;
  /// For a checkout of this run, the name of its scripts, where the registry has settled it
  /// (`registry/own_scripts.hpp`); it holds only while it is a name of that installation's scripts.
  std::optional<std::map<std::string, std::string>> scripts_names;
  /// The activation scripts that the entries which this run's pending ones took the place of recorded, with their
  /// checkouts: they go once this run has finished there, unless an entry records them.
  std::optional<std::map<std::string, std::string>> replaced_scripts;
  /// Set for a repair: `path` is the framework directory, even while it holds no checkout.
  bool path_is_framework_directory = false;

  /// The folders and mirrors follow the environment at the time of the call.
  static Settings defaults();
  /// The defaults, then the file, then the overrides. A missing file is only a warning; one that does not load fails,
  /// and so do the addresses that `check_addresses` refuses.
  static Result<Settings> build(const std::optional<Path>& config_path, std::span<const SettingsOverride> overrides);

  /// Whether the field of that name holds its default. False for a map and for a name that is no field.
  [[nodiscard]] bool is_default(std::string_view field_name) const;

  /// Fails for a mirror or a server of the environment whose login could not be kept out of the log and the files.
  [[nodiscard]] Result<void> check_addresses() const;
  /// Composes the versions, `version_name` and the versions of the per-version lists (NFC), which is how they are
  /// stored and shown, and fails for one that could not become folders and script names even so.
  [[nodiscard]] Result<void> settle_version_names();
  /// Looks at the disk only to see whether `path` is a checkout. Fails for a name that would lead out of its folder,
  /// and for paths longer than the host can name.
  [[nodiscard]] Result<VersionPaths> get_version_paths(const std::string& version) const;
  /// The same for each of `orvik_versions`.
  [[nodiscard]] Result<void> check_version_paths() const;
  /// The version's own list, even an empty one; else the list for all versions.
  [[nodiscard]] std::optional<Strings> tools_for_version(const std::string& version) const;
  [[nodiscard]] std::optional<Strings> features_for_version(const std::string& version) const;
  [[nodiscard]] Strings features_for_version_or_empty(const std::string& version) const;

  /// These two change the fields whose keys the TOML holds. After an error nothing has changed.
  Result<void> load_from_file(const Path& file);
  Result<void> load_from_toml(std::string_view text);
  /// Writes to `saved_file()` and creates missing parents.
  [[nodiscard]] Result<void> save_to_file() const;
  /// `config_file_save_path`, or the default name in it when it is a directory, or the default name alone.
  [[nodiscard]] Path saved_file() const;
  [[nodiscard]] Result<std::string> to_toml() const;
  /// Every stored field, an absent one as null.
  [[nodiscard]] Result<nlohmann::ordered_json> to_json() const;

  friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace qob
