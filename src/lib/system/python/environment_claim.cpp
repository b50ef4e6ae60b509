#include "system/python/environment_claim.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "host/files.hpp"
#include "host/processes/work_stop.hpp"

namespace qob {
namespace {

Result<WorkClaim> claim(const Path& venv) {
  QOB_CHECK(ensure_path(venv.parent()));
  return WorkClaim::take(
      venv, ClaimKind::Environment,
      [&] {
        log::info(translate("python.waiting_for_environment", {{"path", venv}}));
      },
      current_work_token());
}

}  // namespace

EnvironmentClaim::EnvironmentClaim(const Path& venv) : place_(venv, FreshPlace::Contents::Ours) {
  auto taken = claim(venv);
  if (!taken) {
    // What this run found missing may be another's work by now.
    place_ = FreshPlace(Path(), FreshPlace::Contents::Ours);
    held_ = fail(taken.error());
    return;
  }
  claim_ = std::move(*taken);
  // Another run may have made it while this one waited, and what it left is not this run's to take back.
  if (exists(venv)) {
    place_ = FreshPlace(venv, FreshPlace::Contents::Ours);
  }
}

void EnvironmentClaim::take_back() {
  claim_.reset();
  place_.take_back();
}

}  // namespace qob
