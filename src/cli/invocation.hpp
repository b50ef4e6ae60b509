#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "cli/grammar/matches.hpp"
#include "host/path.hpp"
#include "settings/settings.hpp"
#include "telemetry/install_session.hpp"

namespace qob::cli {

/// What the handler of a subcommand is given. Logging is set up by then, and its error becomes exit code 1.
struct Invocation {
  /// The subcommand's own arguments: `arguments.text("path")`, `arguments.boolean("cleanup")`.
  Matches arguments;
  bool telemetry_off = false;
  /// Present in an installer child of the desktop face. Its variables are no longer in the environment.
  std::optional<InstallSession> parent_session;
  /// The directory given with `--qev-orvik-json-path`.
  std::optional<std::string> json_dir_override;

  /// The installations file in that directory; absent stands for the default one.
  [[nodiscard]] std::optional<Path> installations_file_override() const;

  /// The defaults, then the file of `--config`, then the install options, then `json_dir_override`.
  [[nodiscard]] Result<Settings> build_settings() const;
};

}  // namespace qob::cli
