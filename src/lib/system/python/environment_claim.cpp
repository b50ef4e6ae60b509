#include "system/python/environment_claim.hpp"

#include "host/files.hpp"

namespace qob {
namespace {

Result<std::optional<FileLock>> claim(const Path& venv) {
  QOB_CHECK(ensure_path(venv.parent()));
  return FileLock::try_acquire(venv);
}

}  // namespace

EnvironmentClaim::EnvironmentClaim(const Path& venv) : place_(venv, FreshPlace::Contents::Ours) {
  auto lock = claim(venv);
  if (!lock || !*lock) {
    // What this run found missing may be another's work by now.
    place_ = FreshPlace(Path(), FreshPlace::Contents::Ours);
    held_ =
        lock ? fail("another run of qob is working on the Python environment at {}; run again once it has ended", venv)
             : fail(lock.error());
    return;
  }
  lock_ = std::move(*lock);
  // Another run may have made it between the look at the place and the claim.
  if (exists(venv)) {
    place_ = FreshPlace(venv, FreshPlace::Contents::Ours);
  }
}

void EnvironmentClaim::take_back() {
  lock_.reset();
  place_.take_back();
}

}  // namespace qob
