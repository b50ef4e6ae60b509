#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/installation.hpp"
#include "registry/orvik_config.hpp"

// The scripts and the desktop shortcut that an entry records through its activation script. A rename leaves them
// alone, so they may carry a name that the entry no longer has.
namespace qob {

/// Whether one of `others` records the same activation script: a renamed entry keeps that of its former name until its
/// repair, and entries of one name at two places that an older release made have one, which activates whichever was
/// installed last. No removal or repair takes a script that another entry records.
bool script_serves_another(const OrvikInstallation& installation, const Installations& others);

/// Removes the activation script `script` and the others of its name beside it. Only the activation script's failure is
/// an error; the others' is logged.
Result<void> remove_scripts(const Path& script, const std::string& entry_name);

/// Removes the desktop shortcut that starts `script`. False when there is one but no way to it; every other trouble
/// is only logged.
bool remove_shortcut(const std::optional<std::string>& script);

/// Removes the scripts that `gone`, an entry that the file no longer holds, recorded, with their shortcut; of the
/// others beside its activation script, only those that are still qob's scripts of its checkout. They stay when their
/// name cannot be read from them, when they do not name its checkout, and when one of `others` records them. Failures
/// are only logged.
void remove_scripts_left_by(const OrvikInstallation& gone, const Installations& others);

/// Once `repaired` records the scripts of its present name, removes those of the name that its entry had when they were
/// written, as `before` records them, with their shortcut; of the others beside the activation script, only those that
/// are still qob's scripts of its checkout. They stay when they are the same files, when their name cannot be read
/// from them, when they do not name this checkout, and when one of `others` records them: after a rename, another
/// installation may have taken the old name and written its own. Failures are only logged.
void remove_scripts_of_former_name(const OrvikInstallation& before, const OrvikInstallation& repaired,
                                   const Installations& others);

}  // namespace qob
