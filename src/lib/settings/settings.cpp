/*
 * Builds the settings of a run in layers and answers questions about the result. `build` starts
 * from the defaults, lets the file replace what it names, then applies the overrides; addresses
 * are checked before settings are logged. The lookups by version share one rule, in which a
 * version's own list goes before the general one.
 */
#include "settings/settings.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "net/addresses.hpp"
#include "settings/debug_form.hpp"
#include "settings/fields.hpp"

namespace qob {
namespace {

// Without a known home directory the path starts with a literal "~", which nothing here expands.
Path vantrel_directory() {
  return on_windows() ? Path("C:\\Vantrel") : home_directory().value_or("~") / ".vantrel";
}

Result<void> load_config_file(Settings& settings, const Path& file) {
  // Only a file that is not there is passed over. Any other failure to get its status falls
  // through to the loading below, which then reports the error.
  if (const auto status = file_status(file); !status && status.error().kind == ErrorKind::NotFound) {
    log::warn("Config file does not exist: {}", debug_form(file));
    return {};
  }
  log::info("Loading config from file: {}", debug_form(file));
  // Going on would install the defaults, and then save them over the very file that has the fault.
  QOB_CHECK(settings.load_from_file(file).map_error(context("Failed to load config from file")));
  log::info("Config loaded successfully");
  return {};
}

// With {"5.1": []} per version and ["a"] for all, "5.1" gets the empty list and "5.2" gets ["a"].
std::optional<Strings> list_for(const std::string& version, const std::optional<ListsPerVersion>& per_version,
                                const std::optional<Strings>& for_all) {
  return per_version && per_version->contains(version) ? per_version->at(version) : for_all;
}

}  // namespace

// Fields that are not named here stay absent, and `is_default` then takes absent as their default.
// The installations file, the tools and the activation scripts share one directory by default.
Settings Settings::defaults() {
  const Path vantrel = vantrel_directory();
  const std::string tools = (vantrel / "tools").text();
  return {
      .path = on_windows() ? Path("C:\\qev") : vantrel,
      .qev_orvik_json_path = tools,
      .tool_download_folder_name = (vantrel / "dist").text(),
      .tool_install_folder_name = tools,
      .target = Strings{"all"},
      .tools_json_file = "tools/tools.json",
      .config_file_save_path = Path(kSettingsFileName),
      .non_interactive = true,
      .wizard_all_questions = false,
      .mirror = addresses::default_tools_mirror(),
      .orvik_mirror = addresses::default_orvik_mirror(),
      .pypi_mirror = addresses::default_pypi_mirror(),
      .recurse_submodules = true,
      .install_all_prerequisites = false,
      .skip_prerequisites_check = false,
      .cleanup = false,
      .skip_components_download = false,
      .python_env_folder_name = "python",
      .activation_script_path_override = tools,
      .python_version_override = "python313",
      .create_bat_activation_script = false,
  };
}

Result<Settings> Settings::build(const std::optional<Path>& config_path, std::span<const SettingsOverride> overrides) {
  Settings settings = defaults();
  if (config_path) {
    QOB_CHECK(load_config_file(settings, *config_path));
  }
  // Before the log shows them: the masking cannot tell from the rest every login that the check refuses.
  QOB_CHECK(settings.check_addresses());
  log::debug("Settings after file load {}", debug_form(settings));
  log::debug("Settings after config load - orvik_features: {}", debug_form(settings.orvik_features));
  QOB_CHECK(apply_cli_overrides(settings, overrides));
  // An override cannot set this field, since `given_values` drops its key. A value found here
  // therefore came from the file itself, and it is kept.
  if (!settings.config_file) {
    settings.config_file = config_path;
  }
  log::debug("Final settings: {}", debug_form(settings));
  return settings;
}

bool Settings::is_default(std::string_view field_name) const {
  const auto* field = std::ranges::find(kFieldList, field_name, &SettingsField::name);
  // The test for the end must come first, because the second one dereferences `field`.
  if (field == std::end(kFieldList) || std::holds_alternative<SettingsField::Member<ListsPerVersion>>(field->member)) {
    return false;
  }
  // Compares the optionals as a whole: an unset `repo_stub` is default, while an unset `target` is
  // not, as its default is ["all"]. The defaults are computed anew on each call, so the answer
  // follows the environment.
  return std::visit([this](auto member) { return this->*member == defaults().*member; }, field->member);
}

std::optional<Strings> Settings::tools_for_version(const std::string& version) const {
  return list_for(version, orvik_tools_per_version, orvik_tools);
}

std::optional<Strings> Settings::features_for_version(const std::string& version) const {
  return list_for(version, orvik_features_per_version, orvik_features);
}

Strings Settings::features_for_version_or_empty(const std::string& version) const {
  return features_for_version(version).value_or(Strings());
}

// The map is created on first use, and the lists of other versions stay. Setting "5.1" to ["a"]
// while `lists` is absent gives {"5.1": ["a"]}.
void set_list_for_version(std::optional<ListsPerVersion>& lists, const std::string& version, Strings list) {
  (lists ? *lists : lists.emplace())[version] = std::move(list);
}

}  // namespace qob
