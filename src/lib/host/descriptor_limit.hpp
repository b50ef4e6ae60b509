#pragma once

// How many files this process may hold open at once.
namespace qob {

/// Raises the limit as far as the system lets this user, as the program starts: ending a dead run's work, or the
/// programs that the user's command started, holds a descriptor for each process. The programs that this one starts
/// get the limit that it had, since some cannot use descriptors beyond the usual one.
void raise_descriptor_limit();

}  // namespace qob
