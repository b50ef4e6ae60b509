#pragma once

#include <optional>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// Registers each installation that `tool_set_file` describes as finished, and writes its scripts and shortcut.
///
/// A faulty record, an id that belongs to another installation and an installations file that cannot be read all end
/// the import before anything is written. An earlier import of the same installation is replaced. The scripts are
/// written first, and the entries, checked again beside what other runs changed meanwhile, under the file's lock.
Result<void> update_config_file_env(const Path& tool_set_file, const std::optional<Path>& installations_file);

}  // namespace qob
