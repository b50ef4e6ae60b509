#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "settings/settings.hpp"

// The one table behind every form of the settings: TOML, JSON, the binary copy, the log and the overrides.
namespace qob {

struct SettingsField {
  template <class Value>
  using Member = std::optional<Value> Settings::*;

  std::string_view name;
  std::variant<Member<Path>, Member<std::string>, Member<Strings>, Member<bool>, Member<ListsPerVersion>> member;
};

/// The binary copies in users' installations files rest on this order and these kinds, and have no version.
inline constexpr SettingsField kFieldList[] = {
    {"path", &Settings::path},
    {"orvik_path", &Settings::orvik_path},
    {"qev_orvik_json_path", &Settings::qev_orvik_json_path},
    {"tool_download_folder_name", &Settings::tool_download_folder_name},
    {"tool_install_folder_name", &Settings::tool_install_folder_name},
    {"target", &Settings::target},
    {"orvik_versions", &Settings::orvik_versions},
    {"tools_json_file", &Settings::tools_json_file},
    {"config_file", &Settings::config_file},
    {"config_file_save_path", &Settings::config_file_save_path},
    {"non_interactive", &Settings::non_interactive},
    {"wizard_all_questions", &Settings::wizard_all_questions},
    {"mirror", &Settings::mirror},
    {"orvik_mirror", &Settings::orvik_mirror},
    {"pypi_mirror", &Settings::pypi_mirror},
    {"recurse_submodules", &Settings::recurse_submodules},
    {"install_all_prerequisites", &Settings::install_all_prerequisites},
    {"orvik_features", &Settings::orvik_features},
    {"orvik_features_per_version", &Settings::orvik_features_per_version},
    {"orvik_tools", &Settings::orvik_tools},
    {"orvik_tools_per_version", &Settings::orvik_tools_per_version},
    {"repo_stub", &Settings::repo_stub},
    {"skip_prerequisites_check", &Settings::skip_prerequisites_check},
    {"version_name", &Settings::version_name},
    {"cleanup", &Settings::cleanup},
    {"skip_components_download", &Settings::skip_components_download},
    {"python_env_folder_name", &Settings::python_env_folder_name},
    {"use_local_archive", &Settings::use_local_archive},
    {"activation_script_path_override", &Settings::activation_script_path_override},
    {"python_version_override", &Settings::python_version_override},
    {"create_bat_activation_script", &Settings::create_bat_activation_script},
};

/// Calls `visit(name, value)` for each stored field, in order. The value can be changed when `settings` can.
template <class Record, class Visit>
void for_each_field(Record& settings, Visit visit) {
  for (const auto& field : kFieldList) {
    std::visit([&](auto member) { visit(field.name, settings.*member); }, field.member);
  }
}

/// The same for a `visit` that can fail; its first error ends the walk.
template <class Record, class Visit>
Result<void> try_each_field(Record& settings, Visit visit) {
  for (const auto& field : kFieldList) {
    QOB_CHECK(std::visit([&](auto member) { return visit(field.name, settings.*member); }, field.member));
  }
  return {};
}

/// Fails unless each mirror passes `check_address`: a login that the stored form could not leave out would be written
/// with the rest, and one that the log could not hide would be shown.
Result<void> check_address_fields(const Settings& settings);

/// Fails unless every stored text is UTF-8, since no form could be read back otherwise, and unless the login of each
/// mirror can be left out.
Result<void> check_storable(const Settings& settings);

/// What every form in a file holds: the mirrors without their user names and passwords, which no file keeps.
Settings storable_form(Settings settings);

}  // namespace qob
