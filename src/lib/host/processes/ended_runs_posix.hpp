#pragma once

#include <optional>
#include <string>

#include "host/path.hpp"

// The runs that ended by themselves, with success, failure or an interrupt, rather than being killed. What their
// programs started to outlive them runs on as they meant it to: no later run takes it for what a killed run left. The
// records stay until the system starts again, since no scan of the processes can say for certain that a run's
// programs have all ended.
namespace qob::posix {

/// Says that this run ends by itself. Only a run that marked a child says so, and only where the folder of these
/// records is this user's alone.
void record_that_this_run_ends();

/// The folder of this user's records, absent where it is missing or not this user's alone.
std::optional<Path> ended_runs_folder();

/// Whether the folder holds the record of the run.
bool has_ended_run(const Path& folder, const std::string& mark);

}  // namespace qob::posix
