#pragma once

// What a run that was killed outright may leave: on Linux, when its keeper died with it, its programs, stopped as it
// died or still running.
namespace qob {

/// Ends whatever is left of the runs of this user that have died, with all that it started, before this run works on
/// the places where they worked.
void end_what_dead_runs_left();

}  // namespace qob
