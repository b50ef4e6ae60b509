#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/host.hpp"
#include "host/path.hpp"
#include "registry/installation_claim.hpp"
#include "registry/orvik_config.hpp"

// An identifier is the id, the name or the directory of an installation: always the whole text, in its letter case.
namespace qob {

/// These two tell a missing file from a damaged one: its error is of kind `NotFound`.
Result<OrvikConfig> get_orvik_config(const std::optional<Path>& file);
Result<Installations> load_installations(const std::optional<Path>& file);

/// Absent too when the file cannot be read.
std::optional<OrvikInstallation> get_selected_version(const std::optional<Path>& file);

/// The first entry with that id or name; only when there is none, the first with that directory.
Result<OrvikInstallation> find_installation(const Installations& installations, std::string_view identifier);
/// The first entry with that id or name.
Result<OrvikInstallation> find_by_id_or_name(const Installations& installations, std::string_view identifier);
/// The first entry that matches in any way.
std::optional<OrvikInstallation> take_matching_installation(Installations installations, std::string_view identifier);

/// These two return a message for the user. A rename knows no directories, and stores the new name composed. It renames
/// an installation that another run is installing, repairing, renaming or removing once that run has ended, or refuses
/// at once, as `when` says: the run that installs it stores its settings under the name that it began with.
Result<std::string> select_orvik_version(std::string_view identifier, const std::optional<Path>& file);
Result<std::string> rename_orvik_version(std::string_view identifier, const std::string& new_name,
                                         const std::optional<Path>& file, WhenClaimed when = WhenClaimed::Wait);

/// The error of an identifier that matches nothing.
tl::unexpected<Error> not_installed(std::string_view identifier);

}  // namespace qob
