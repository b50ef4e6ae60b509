#pragma once

#include <string>

// Each program of this run's own work carries the run in its environment, and passes it on to all that it starts: a
// later run ends what this one leaves if it dies together with its keeper.
namespace qob::posix {

inline constexpr char kRunMark[] = "QOB_WORK_OF_RUN";

/// The name of a child of this run's own work from the moment that it would stop on its parent's death until its
/// program starts and the program's name replaces it: it carries no mark in that time, so a later run finds it by this
/// name.
inline constexpr char kStartingName[] = "qob: starting";

/// The value that tells this run apart from every other, before and after it.
const std::string& this_run_mark();

}  // namespace qob::posix
