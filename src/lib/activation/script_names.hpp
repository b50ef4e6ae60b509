#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "host/host.hpp"

// The file names of an installation's scripts, which lie beside the one that `activation_script_name` names.
namespace qob {

std::string deactivation_script_name(std::string_view name, Host host);
std::string batch_profile_name(std::string_view name);
std::string batch_deactivation_name(std::string_view name);

/// Every script that the installation `name` can have, its activation script first.
Strings all_script_names(std::string_view name, Host host = current_host());

/// How a shortcut or a terminal profile shows the installation `name` whose scripts are `scripts_name`: with the mark
/// of scripts of its own, which tells it from another installation of that name. An empty `scripts_name` is the name's.
std::string shown_installation_name(std::string_view name, std::string_view scripts_name);

/// The reverse of `activation_script_name`; absent when `file_name` does not have that form.
std::optional<std::string> name_in_activation_script(std::string_view file_name, Host host = current_host());

}  // namespace qob
