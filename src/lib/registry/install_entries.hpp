#pragma once

#include "base/result.hpp"
#include "base/text.hpp"
#include "settings/settings.hpp"

// What an installation run writes to the installations file of its settings: one entry for each of `orvik_versions`.
// A file that does not parse is first copied to a backup of its own, "qob_orvik.json.bak" or the next free one of
// "qob_orvik.json.1.bak", "qob_orvik.json.2.bak"..., then started anew.
namespace qob {

/// Creates a missing file, without entries, once `orvik_versions` is set (an empty list will do).
Result<void> ensure_installations_file(const Settings& settings);

/// Before the run: writes the entries as in progress and puts their ids into `pending_installation_ids`. Needs git.
Result<void> create_pending_installation_entries(Settings& settings);

/// For a run that is refused before it has done anything: takes away its pending entries that are still in progress.
Result<void> drop_pending_installation_entries(const Settings& settings);

/// After the run: completes the pending entries, adds those that are missing, and drops the pending ones of versions
/// that are no longer listed. Fails for a pending entry that a removal has dropped or marked `broken` meanwhile, which
/// stays so. The entries of `unfinished_versions`, which are among `orvik_versions`, stay as they are.
/// When nothing is selected, the first finished entry is.
Result<void> save_installations_file(const Settings& settings, const Strings& unfinished_versions = {});

}  // namespace qob
