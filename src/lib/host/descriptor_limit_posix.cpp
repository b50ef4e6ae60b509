/*
 * Raises the soft descriptor limit to the hard one and remembers the earlier pair, which is handed
 * out for child processes only after a successful raise.
 */
#include "host/descriptor_limit_posix.hpp"

#include <sys/resource.h>

#include "host/descriptor_limit.hpp"

namespace qob {
namespace {

rlimit started_with{};
bool raised = false;

}  // namespace

void raise_descriptor_limit() {
  rlimit limit{};
  if (raised || ::getrlimit(RLIMIT_NOFILE, &limit) == -1 || limit.rlim_cur >= limit.rlim_max) {
    return;
  }
  // Saved before the change: with 256 of 4096 allowed, this process gets 4096 and its children are
  // offered 256.
  started_with = limit;
  limit.rlim_cur = limit.rlim_max;
  raised = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

const rlimit* posix::descriptor_limit_for_children() {
  return raised ? &started_with : nullptr;
}

}  // namespace qob
