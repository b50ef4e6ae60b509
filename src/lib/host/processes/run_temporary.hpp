#pragma once

#include "host/environment.hpp"
#include "host/host.hpp"

// The run's own temporary folder, which its children get as theirs: what Python, pip or git leave there goes with the
// run, and what a killed run left goes when a later run makes its own (see `TemporaryDirectory`).
namespace qob {

/// The variables that name the temporary folder on the host.
Strings temporary_folder_variables(Host host);

/// The variables that give a child of the run's own work the run's temporary folder, which is made on the first call.
/// None where it cannot be made: the child then uses the system's.
Variables run_temporary_folder_variables();

/// Removes the folder, once no child of the run's work is left to use it.
void remove_run_temporary_folder();

}  // namespace qob
