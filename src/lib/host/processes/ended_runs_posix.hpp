#pragma once

#include <optional>
#include <set>
#include <string>

#include "host/path.hpp"

// The runs that ended by themselves, with success, failure or an interrupt, rather than being killed. What their
// programs started to outlive them runs on as they meant it to: no later run takes it for what a killed run left.
namespace qob::posix {

/// Says that this run ends by itself. Only a run that marked a child says so, and only where the folder of these
/// records is this user's alone.
void record_that_this_run_ends();

/// The folder of this user's records, absent where it is missing or not this user's alone.
std::optional<Path> ended_runs_folder();

/// The marks of the runs in the folder's records.
std::set<std::string> ended_runs(const Path& folder);

/// Whether the folder holds the record of the run.
bool has_ended_run(const Path& folder, const std::string& mark);

/// Drops the record of a run.
void forget_ended_run(const Path& folder, const std::string& mark);

}  // namespace qob::posix
