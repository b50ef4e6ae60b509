#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "host/path.hpp"
#include "registry/installation_claim.hpp"
#include "registry/orvik_config.hpp"

// A command that waits for another run finds its installation again afterwards by what the user named, since that run
// may have replaced, renamed or removed the entry that the name gave before.
namespace qob {

/// The installation that `identifier` names among `installations`, or why none is.
using FindNamed =
    std::function<Result<OrvikInstallation>(const Installations& installations, std::string_view identifier)>;

/// Claims the installation that `find` gives for `identifier`, as `when` says, and gives it as the file has it once the
/// claim is had: found again by `identifier`, and claimed again where it now lies elsewhere. Where `identifier` is the
/// id of an entry that another run replaced at its place, meanwhile or while it still runs, it is the entry that now
/// lies there, and the log says so. Absent where another run removed it meanwhile.
Result<std::optional<OrvikInstallation>> claim_named_installation(std::string_view identifier, const FindNamed& find,
                                                                  const Path& installations_file, WhenClaimed when,
                                                                  InstallationClaims& claims);

/// The identifier to act on for a command that takes no claim, such as a selection: `identifier` itself, unless it is
/// the id of an entry that a run which still runs has replaced. Then it is the id of the entry that lies there once
/// that run has ended, or the error that says what became of it.
Result<std::string> identifier_after_replacement(std::string_view identifier, const Path& installations_file);

/// The error of a command whose installation another run removed while it waited.
tl::unexpected<Error> removed_meanwhile(std::string_view identifier);

}  // namespace qob
