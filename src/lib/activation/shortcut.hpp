#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"

// The ways to open a terminal inside an installation. Each replaces an earlier one of the same scripts' name, which is
// the version name unless `scripts_name` gives the installation scripts of its own (`own_scripts_name`).
namespace qob {

/// On Windows: writes the icon, the desktop shortcut and the terminal profile, and stops at the first failure.
Result<void> create_shortcut_and_profiles(const Path& profile, std::string_view version_name,
                                          std::string_view scripts_name = {});

/// The PowerShell script that creates that shortcut.
std::string shortcut_script(const Path& profile, std::string_view version_name, std::string_view scripts_name = {});

/// Elsewhere: writes a desktop entry into the folder `desktop`.
Result<void> create_desktop_entry(const Path& desktop, const Path& script, std::string_view version_name,
                                  std::string_view scripts_name = {});

}  // namespace qob
