/*
 * Builds the file names of an installation's scripts from its name, and takes the name out of an
 * activation script's file name again. The names built here pass through `flat_name` first, so
 * callers hand over the name as it is.
 */
#include "activation/script_names.hpp"

#include <fmt/format.h>

#include "settings/version_paths.hpp"

namespace qob {

std::string deactivation_script_name(std::string_view name, Host host) {
  return host == Host::Windows ? fmt::format("Microsoft.{}.PowerShell_deactivate.ps1", flat_name(name))
                               : fmt::format("deactivate_orvik_{}.sh", flat_name(name));
}

std::string batch_profile_name(std::string_view name) {
  return fmt::format("Microsoft.{}_profile.bat", flat_name(name));
}

std::string batch_deactivation_name(std::string_view name) {
  return fmt::format("Microsoft.{}_deactivate.bat", flat_name(name));
}

Strings all_script_names(std::string_view name, Host host) {
  Strings names{activation_script_name(name, host), deactivation_script_name(name, host)};
  if (host == Host::Windows) {
    names.push_back(batch_profile_name(name));
    names.push_back(batch_deactivation_name(name));
  }
  return names;
}

std::string shown_installation_name(std::string_view name, std::string_view scripts_name) {
  // Without a mark the name is shown alone; with a mark "b", the name "a" becomes "a (b)".
  const auto mark = scripts_mark(scripts_name);
  return mark ? fmt::format("{} ({})", name, *mark) : std::string(name);
}

std::optional<std::string> name_in_activation_script(std::string_view file_name, Host host) {
  const std::string form = activation_script_name("*", host);
  // The form is made with "*" as the name, so this reverse follows `activation_script_name` by
  // itself. The dereference relies on that function leaving the "*" in its result.
  const auto [prefix, suffix] = *split_once(form, "*");
  // The form's size counts the "*", so a match holds at least one character of a name, and prefix
  // and suffix cannot overlap in a short file name.
  if (file_name.size() < form.size() || !file_name.starts_with(prefix) || !file_name.ends_with(suffix)) {
    return std::nullopt;
  }
  return std::string(file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size()));
}

}  // namespace qob
