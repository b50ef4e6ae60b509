#include "cli/grammar/install_args.hpp"

#include "base/pattern.hpp"
#include "cli/grammar/command_line.hpp"
#include "host/path_forms.hpp"
#include "net/addresses.hpp"

namespace qob::cli {
namespace {

Result<std::string> parse_install_path(const std::string& value) {
  QOB_TRY(const auto path, make_absolute_path(value));
  return path.text();
}

Result<std::string> parse_python_version_override(const std::string& value) {
  QOB_TRY(const auto form, Pattern::compile(R"(^python\p{N}+\z)"));
  if (form.search(value)) {
    return value;
  }
  return fail("Invalid Python version format: '{}'. Expected format is like 'python313'.", value);
}

std::string github_host() {
  const auto address = addresses::github();
  const auto scheme_and_host = split_once(address, "://");
  return scheme_and_host ? std::string(scheme_and_host->second) : address;
}

OverrideValue override_value(const Argument& option, const std::string& text) {
  if (option.takes == Takes::Boolean) {
    return text == "true";
  }
  if (option.takes == Takes::List || (option.takes == Takes::ListOrEmpty && !text.empty())) {
    return split(text, ",");
  }
  return text;
}

}  // namespace

std::vector<Argument> install_options() {
  using enum Takes;
  return {
      {.id = "path",
       .letter = 'p',
       .takes = Path,
       .check = parse_install_path,
       .help = "Base Path to which all the files and folder will be installed. For the `fix` command, this is the path "
               "of the existing installation to fix."},
      {.id = "config", .letter = 'c', .takes = Path, .value_name = "FILE"},
      {.id = "target",
       .letter = 't',
       .takes = ListOrEmpty,
       .help = "You can provide multiple targets separated by comma"},
      {.id = "orvik_versions",
       .letter = 'i',
       .takes = ListOrEmpty,
       .help =
           "you can provide multiple versions of QEV-ORVIK separated by comma, you can also specify exact commit hash"},
      {.id = "tool_download_folder_name", .takes = Path},
      {.id = "tool_install_folder_name", .takes = Path},
      {.id = "tools_json_file", .help = "Path to tools.json file relative from QEV-ORVIK installation folder"},
      {.id = "non_interactive", .letter = 'n', .takes = Boolean},
      {.id = "mirror", .letter = 'm', .help = "URL for tools download mirror to be used instead of " + github_host()},
      {.id = "orvik_mirror", .help = "URL for QEV-ORVIK download mirror to be used instead of " + github_host()},
      {.id = "pypi_mirror", .help = "URL for PyPI mirror to be used instead of " + addresses::default_pypi_mirror()},
      verbose_option(),
      locale_option(),
      log_file_option(),
      {.id = "recurse_submodules",
       .letter = 'r',
       .takes = Boolean,
       .help = "Should the installer recurse into submodules of the QEV-ORVIK repository (default true) "},
      {.id = "install_all_prerequisites",
       .letter = 'a',
       .takes = Boolean,
       .help = "Should the installer attempt to install all missing prerequisites (default false). This flag only "
               "affects Windows platforms as we do not offer prerequisites for other platforms. "},
      {.id = "config_file_save_path",
       .takes = Path,
       .help = "if set, the installer will as it's very last move save the configuration to the specified file path. "
               "This file can than be used to repeat the installation with the same settings."},
      {.id = "orvik_features",
       .takes = List,
       .help = "Comma separated list of additional ORVIK features (ci, docs, pytests, etc.) to be installed with "
               "QEV-ORVIK."},
      {.id = "orvik_tools", .takes = List, .help = "Comma separated list of tools to be installed with QEV-ORVIK."},
      {.id = "repo_stub",
       .help = "Repo stub to be used in case you want to use a custom repository. This is the 'vantrel/qev-orvik' part "
               "of the repository URL."},
      {.id = "skip_prerequisites_check",
       .takes = Boolean,
       .help = "Skip prerequisites check. This is useful if you are sure that all prerequisites are already installed "
               "and you want to skip the check. This is not recommended unless you know what you are doing, as it can "
               "result in a non-functional installation. Use at your own risk."},
      {.id = "version_name",
       .help = "Version name to be used for the installation. If not provided, the version will be derived from the "
               "QEV-ORVIK repository tag or commit hash."},
      {.id = "cleanup",
       .takes = Boolean,
       .help = "If set to true, the installer will remove temporary files after installation. Default is false."},
      {.id = "skip_components_download",
       .takes = Boolean,
       .help = "If set to true, the installer will skip component managers components download. Default is false on "
               "install true on fix."},
      {.id = "python_env_folder_name",
       .help = "Folder name to be used for the python environments. If not provided, it will default to `python`."},
      {.id = "use_local_archive",
       .takes = Path,
       .help = "Path to a local archive for offline installation. This is useful if you have already downloaded the "
               "QEV-ORVIK zst archive and want to use it for installation without downloading it again."},
      {.id = "activation_script_path_override",
       .takes = Path,
       .help = "Optional override for activation script path. This allows specifying a custom path for the activation "
               "script to be saved to instead of the default one."},
      {.id = "python_version_override",
       .check = parse_python_version_override,
       .help = "Optional override for Python version to install when installing prerequisites. This allows specifying "
               "a custom Python version instead of the default one. the accepted format is without dots like "
               "'python313' for Python 3.13"},
      {.id = "create_bat_activation_script",
       .takes = Boolean,
       .help = "Whether to create a .bat activation script on Windows. This is useful for users who want to activate "
               "the QEV-ORVIK environment using a batch file instead of PowerShell. Default is false. This is for "
               "legacy compatibility reasons as the default activation method on Windows is now PowerShell script."},
  };
}

std::vector<SettingsOverride> install_args_overrides(const InstallArgs& arguments) {
  const Strings about_the_run = {verbose_option().id, locale_option().id, log_file_option().id};
  std::vector<SettingsOverride> overrides;
  for (const auto& option : install_options()) {
    if (!contains(about_the_run, option.id)) {
      const auto text = arguments.text(option.id);
      overrides.push_back({option.id, text ? std::optional(override_value(option, *text)) : std::nullopt});
    }
  }
  return overrides;
}

}  // namespace qob::cli
