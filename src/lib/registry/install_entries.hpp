#pragma once

#include <memory>
#include <string>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/processes/interrupt.hpp"
#include "settings/settings.hpp"

// What an installation run writes to the installations file of its settings: one entry for each of `orvik_versions`.
// A file that does not parse is first copied to a backup of its own, "qob_orvik.json.bak" or the next free one of
// "qob_orvik.json.1.bak", "qob_orvik.json.2.bak"..., then started anew.
namespace qob {

/// Creates a missing file, without entries, once `orvik_versions` is set (an empty list will do).
Result<void> ensure_installations_file(const Settings& settings);

/// The entries that a run writes as in progress before it works. As the run ends, by a failure, Ctrl-C or a request to
/// end, those of the versions at whose places it made nothing go again, with the selection and the empty folders that
/// were missing there, and the entries that they replaced there come back as they were: a version that does not exist,
/// a refusal or a stopped wait leaves no entry of a folder that is not there. The others stay in progress, for a
/// repair, unless they finished. Each entry is claimed while it is pending, and a pending entry that another live run
/// claims is never given back: that run finishes it or takes it back itself.
class PendingEntries {
 public:
  /// Writes the entries and puts their ids into `pending_installation_ids`. Needs git.
  static Result<PendingEntries> write(Settings& settings);

  PendingEntries(PendingEntries&& other) noexcept = default;
  PendingEntries& operator=(PendingEntries&& other) = delete;
  ~PendingEntries();

  /// The run puts the checkout of the installation `name` in place, or begins to change the one that was there, and
  /// whatever then ends it, the entry stays for a repair unless the place is still missing or empty.
  void begin_at_place(const std::string& name) const;

  /// The questions of the run have given its versions their places, which its entries follow
  /// (`settle_scripts_names`): what is taken back as the run ends is then judged at those.
  void follow_places(const Settings& settings) const;

  struct State;

 private:
  explicit PendingEntries(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  InterruptCleanup at_interrupt_;
};

/// Completes the entry of one version of the run as `save_installations_file` does, as soon as it is installed.
Result<void> finish_installation_entry(const Settings& settings, const std::string& version);

/// After the run: completes the pending entries, adds those that are missing, and drops the pending ones of versions
/// that are no longer listed. Fails for a pending entry that a removal has dropped or marked `broken` meanwhile, which
/// stays so. The entries of `unfinished_versions`, which are among `orvik_versions`, stay as they are.
/// When nothing is selected, the first finished entry is.
Result<void> save_installations_file(const Settings& settings, const Strings& unfinished_versions = {});

}  // namespace qob
