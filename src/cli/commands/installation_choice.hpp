#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "base/result.hpp"
#include "base/text.hpp"
#include "registry/orvik_config.hpp"

// How the commands name installations, and ask for one.
namespace qob::cli {

std::string installation_status_label(InstallationStatus status);

/// One line for each installation: "main [ok]".
Strings format_installation_choice(const Installations& installations);

/// With the path of each as well, for installations that may share a name: "main (/home/me/main/qev-orvik) [ok]".
Strings format_installation_choice_with_path(const Installations& installations);

/// Offers those lines under the question of `prompt_key`.
Result<OrvikInstallation> choose_installation(std::string_view prompt_key, const Installations& installations);

/// Of several installations that one name or folder gives, the one that the user chooses by its path, below `title`
/// and under the question of `prompt_key`. Only a terminal is asked, where standard input and standard error both are
/// one; elsewhere, and for fewer than two, absent, and the caller refuses or goes on with the one.
Result<std::optional<OrvikInstallation>> choose_among(std::string_view title, std::string_view prompt_key,
                                                      const Installations& candidates);

/// Logs that no versions were found, at `level`, then where else to look.
void log_no_versions_found(log::Level level);
/// Those lines, then the `cause` for debugging.
void log_unreadable_installations(log::Level level, const Error& cause);

/// For the commands that change the installations file: one that is missing is an error which names it, and the option
/// that names another.
Result<void> require_installations_file(const std::optional<Path>& file);

/// The installations, where a missing file is the error of `require_installations_file`.
Result<Installations> load_installations_to_change(const std::optional<Path>& file);

}  // namespace qob::cli
