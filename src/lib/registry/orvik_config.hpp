#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/installation.hpp"
#include "settings/version_paths.hpp"

namespace qob {

using Installations = std::vector<OrvikInstallation>;

/// The content of the installations file, which editors read too.
struct OrvikConfig {
  std::string git_path;
  Installations orvik_installed;
  /// Empty for none.
  std::string orvik_selected_id;
  /// Every write sets these two: the running executable and the version of the format.
  std::optional<std::string> qob_path;
  std::optional<std::string> version;

  /// A missing file is an error of kind `NotFound`.
  static Result<OrvikConfig> from_file(const Path& file);
  /// Replaces the file in one step and creates its folder. To change a file, use `change_installations_file`.
  Result<void> to_file(const Path& file);
  /// Puts `entries` behind the record's own. An entry of the record with the same path, name and tools path as one of
  /// them gives way to it, with the selection; after that, one of them whose id is taken is left out.
  void merge_installations(Installations entries);

  // Each of these changes the first entry that matches, and says whether there was one.

  /// By id, name or directory.
  bool select_installation(std::string_view identifier);
  /// These two by id and path, so that it is found under a new name too.
  bool remove_installation(const OrvikInstallation& installation);
  bool mark_installation(const OrvikInstallation& installation, InstallationStatus status);
  /// These two by id, name or the exact text of the path.
  bool set_installation_status(std::string_view identifier, InstallationStatus status);
  /// The entry keeps its id, name and position, and takes the place of others at its new path, however they spell it
  /// (`OrvikInstallation::lies_at`).
  bool complete_installation(std::string_view identifier, const VersionPaths& paths, std::string installation_config);

  /// Appends the entry. It takes the place of others at its path, as `complete_installation` does, and is selected if
  /// one of them was.
  void add_installation(OrvikInstallation installation);

  /// Null when the selection names no entry.
  [[nodiscard]] const OrvikInstallation* selected_installation() const;
  [[nodiscard]] Installations incomplete_installations() const;
};

}  // namespace qob
