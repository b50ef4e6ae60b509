#include "install/activate_version.hpp"

#include "catalogue/tool_exports.hpp"

namespace qob {

ToolExports get_tool_exports(const ToolsFile& catalogue, const ToolDownloadMap& downloads, const VersionPaths& paths) {
  return {.paths = get_tools_export_paths(catalogue.tools, downloads, paths.tool_install_directory),
          .variables = get_tools_export_vars(catalogue.tools, downloads, paths.tool_install_directory)};
}

Result<void> activate_version(const VersionPaths& paths, const ToolExports& exports, const ActivationOptions& options) {
  return setup_activation_environment({.directory = paths.activation_script_path,
                                       .orvik_path = paths.orvik_path,
                                       .version_name = paths.actual_version,
                                       .scripts_name = paths.scripts_name,
                                       .tools_path = paths.tool_install_directory,
                                       .export_paths = exports.paths,
                                       .environment = exports.variables,
                                       .python_env_path = paths.python_venv_path,
                                       .python_bin_path = paths.python_path},
                                      options);
}

}  // namespace qob
