#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/claims/work_claim.hpp"
#include "host/path.hpp"
#include "registry/orvik_config.hpp"
#include "settings/settings.hpp"

// An installation that a run installs, repairs, renames or removes is that run's until the run ends: another that
// reaches it, by whatever name or spelling of its checkout, waits for it or is refused. The claim comes before every
// other that a run takes for the installation's work, and is held for the whole of it.
namespace qob {

/// What a run does when another holds the installation. A terminal can wait, and be ended with Ctrl-C meanwhile; the
/// window, whose commands of this kind are quick, refuses.
enum class WhenClaimed { Wait, Refuse };

/// The claims on installations that one run holds, by their checkouts. The installations file names the registry,
/// and its folder, which the file's lock makes, carries their lock files.
class InstallationClaims {
 public:
  /// Claims the installation of `checkout` unless this run holds it already. Waiting says so once, and ends with the
  /// stop of the work that this thread does, if any; a refusal names the other run's work.
  Result<void> take(const Path& checkout, const Path& installations_file, WhenClaimed when);
  /// Claims without waiting the checkout of every version of the run whose place is settled.
  Result<void> take_for(const Settings& settings);

  [[nodiscard]] bool empty() const { return held_.empty(); }

 private:
  /// By the text of their places.
  std::map<std::string, WorkClaim, std::less<>> held_;
};

/// Whether another run holds the installation of `checkout` now, as one that installs or repairs it does until it ends.
bool another_run_holds(const Path& checkout, const Path& installations_file);

/// The same for an unfinished entry of `installations_file`, which such a run is still at work on, and which is not for
/// the user to repair or delete meanwhile. The look opens and marks the lock file that it finds, which a process of
/// another user's has no business with, so it is not taken in a home of another user's, where repairs and removals are
/// refused anyway.
bool another_run_is_at_work_on(const OrvikInstallation& entry, const Path& installations_file);

/// While a run that holds the installation of `checkout` has replaced entries there, their ids stand beside its claim,
/// so that a command by one of them finds the run to wait for, as the file no longer holds them. What a killed run
/// leaves counts only while the claim is held, and the next record of the place replaces it.
Result<void> record_replaced_ids(const Path& checkout, const Path& installations_file, const Strings& ids);
void forget_replaced_ids(const Path& checkout, const Path& installations_file);
/// The checkout of the installation whose holder records that it replaced the entry `id`.
std::optional<Path> checkout_replacing(std::string_view id, const Path& installations_file);

/// The place whose `ClaimKind::Installation` is the claim of the installation of `checkout`: one for every spelling of
/// it, in the folder of the installations file.
Result<Path> installation_claim_place(const Path& checkout, const Path& installations_file);

}  // namespace qob
