#include "cli/invocation.hpp"

#include "cli/grammar/install_args.hpp"
#include "registry/installations_file.hpp"

namespace qob::cli {

std::optional<Path> Invocation::installations_file_override() const {
  return json_dir_override ? std::optional(Path(*json_dir_override) / kInstallationsFileName) : std::nullopt;
}

Result<Settings> Invocation::build_settings() const {
  QOB_TRY(auto settings, Settings::build(arguments.text("config"), install_args_overrides(arguments)));
  if (json_dir_override) {
    settings.qev_orvik_json_path = json_dir_override;
  }
  return settings;
}

}  // namespace qob::cli
