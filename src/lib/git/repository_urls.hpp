#pragma once

#include <optional>
#include <string>
#include <string_view>

// From a repository, a version and a mirror to an address. Nothing here validates an address or contacts it.
namespace qob {

/// The address to clone. `repo_stub` is the owner and name of a repository to use in place of the framework's own.
std::string get_repository_url(const std::optional<std::string>& repo_stub, const std::optional<std::string>& mirror);

/// The address of one file of one version. `file` has "/" between its components.
std::string get_raw_file_url(const std::optional<std::string>& repo_stub, std::string_view version,
                             const std::optional<std::string>& mirror, std::string_view file);

/// Sends a GitHub address to the mirror.
std::string rewrite_url_for_mirror(std::string_view url, const std::optional<std::string>& mirror);
/// Turns an address on the mirror back into its GitHub form.
std::string rewrite_url_to_github(std::string_view url, const std::optional<std::string>& mirror);

struct GitSetting {
  std::string key;
  std::string value;
};

/// The setting that makes the system's git do what `rewrite_url_for_mirror` does; absent when there is nothing to do.
std::optional<GitSetting> mirror_instead_of_config(const std::optional<std::string>& mirror);

}  // namespace qob
