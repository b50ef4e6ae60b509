#pragma once

#include "base/result.hpp"
#include "registry/install_entries.hpp"
#include "registry/installation_claim.hpp"
#include "settings/settings.hpp"

namespace qob::cli {

/// A whole installation, from the prerequisites to the closing lines. It asks only what `settings` leave open, and
/// nothing when they are non-interactive. The first failure ends it, and what was installed until then stays.
///
/// `claims` holds the installations that the caller has claimed already; the rest are claimed once their places are
/// settled, and a run that another holds one of is refused there. `pending`, where the caller wrote them, learns where
/// the run begins to work, and each version is recorded finished as it is installed.
Result<void> run_wizard(Settings settings, InstallationClaims& claims, const PendingEntries* pending = nullptr);

}  // namespace qob::cli
