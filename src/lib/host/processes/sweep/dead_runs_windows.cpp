#include "host/processes/sweep/dead_runs.hpp"

namespace qob {

// Each child is born into a job that ends with the run's last handle to it, so a dead run leaves nothing running.
void end_what_dead_runs_left() {}

}  // namespace qob
