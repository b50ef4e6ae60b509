#include "activation/terminal_profile.hpp"

#include "activation/profile_guid.hpp"
#include "activation/script_names.hpp"
#include "base/json.hpp"
#include "base/quoting.hpp"
#include "host/environment.hpp"
#include "host/files.hpp"

namespace qob {
namespace {

Result<Path> get_windows_terminal_settings_path() {
  const auto local_data = environment_variable("LOCALAPPDATA");
  if (!local_data) {
    return fail("LOCALAPPDATA environment variable not found");
  }
  return Path(*local_data) / "Packages" / "Microsoft.WindowsTerminal_8wekyb3d8bbwe" / "LocalState" / "settings.json";
}

/// What the profile's id is made from: that of a name's scripts stays as it always was, and that of scripts of their
/// own begins with "-", as no version name does.
std::string profile_key(std::string_view version_name, std::string_view scripts_name) {
  return fmt::format("qev-orvik-{}", scripts_mark(scripts_name) ? scripts_name : version_name);
}

Json terminal_profile(const Path& profile, std::string_view version_name, std::string_view scripts_name,
                      const Path& icon) {
  const std::string script = quote_powershell(replace_all(profile.text(), "\\", "\\\\"));
  return {
      {"commandline",
       fmt::format(R"(powershell.exe -NoExit -ExecutionPolicy Bypass -NoProfile -Command "& {{. {} }}")", script)},
      {"guid", "{" + generate_profile_guid(profile_key(version_name, scripts_name)) + "}"},
      {"hidden", false},
      {"icon", icon.text()},
      {"name", fmt::format("QEV-ORVIK {}", shown_installation_name(version_name, scripts_name))},
      {"startingDirectory", R"(%USERPROFILE%\Desktop)"},
  };
}

Result<void> put_profile(Json& settings, Json profile) {
  if (settings.is_object() && !settings.contains("profiles")) {
    settings["profiles"]["list"] = Json::array();
  }
  const Json::json_pointer place("/profiles/list");
  if (!settings.contains(place) || !settings[place].is_array()) {
    return fail("profiles.list is not an array");
  }
  auto& list = settings[place].get_ref<Json::array_t&>();
  std::erase_if(list, [&](const Json& other) { return text_member(other, "guid") == text_member(profile, "guid"); });
  list.push_back(std::move(profile));
  return {};
}

Json with_sorted_keys(const Json& value) {
  return nlohmann::json(value);
}

}  // namespace

Result<void> add_windows_terminal_profile(const Path& profile, std::string_view version_name, const Path& icon,
                                          std::string_view scripts_name) {
  QOB_TRY(const Path file, get_windows_terminal_settings_path());
  if (!exists(file)) {
    return fail("Windows Terminal settings.json not found. Is Windows Terminal installed?");
  }
  QOB_TRY(const auto text, read_text_file(file));
  QOB_TRY(auto settings, parse_json(text).map_error(context("Failed to parse settings.json")));
  QOB_CHECK(put_profile(settings, terminal_profile(profile, version_name, scripts_name, icon)));
  return replace_file(file, to_pretty_json(with_sorted_keys(settings)));
}

}  // namespace qob
