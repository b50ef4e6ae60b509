#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "host/claims/file_lock.hpp"
#include "host/path.hpp"
#include "registry/orvik_config.hpp"
#include "settings/settings.hpp"

namespace qob {

inline constexpr std::string_view kInstallationsFileName = "qob_orvik.json";

/// The file in `qev_orvik_json_path`; the bare name when that is absent.
Path installations_file_of(const Settings& settings);
/// The file of the built-in defaults. An operation that takes an optional file uses this one when it gets none.
Path get_default_config_path();

/// Creates the folder of the file, then waits for the right to change it. Every opened terminal runs `qob select`, so
/// writers do meet.
Result<FileLock> lock_installations_file(const Path& file);
/// Whether the right to change the file can be had, where its folder is there: a run that could record nothing, as
/// where something that is no lock file stands in the place of the lock, is refused so before it begins.
Result<void> check_installations_file_lock(const Path& file);

using InstallationsChange = std::function<Result<void>(OrvikConfig&)>;

/// Reads, changes and writes the file while no other qob does. Nothing is written when the reading or `change` fails.
Result<void> change_installations_file(const Path& file, const InstallationsChange& change);

}  // namespace qob
