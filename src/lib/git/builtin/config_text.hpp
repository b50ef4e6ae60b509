#pragma once

#include <string>
#include <string_view>

#include "host/host.hpp"

// Edits to the text of a repository's configuration file. `git config --get` reads every value back unchanged.
namespace qob {

/// Sets core.symlinks to false, unless the text has that key in a form that libgit2 does not write.
std::string with_symlinks_off(std::string_view config);

/// Turns a new bare repository into a submodule's: one with a work tree and the remote "origin".
std::string as_submodule_config(std::string_view config, std::string_view work_tree, std::string_view url, Host host);

/// The line that starts a submodule's section in its parent's configuration.
std::string submodule_header(std::string_view name);
/// That whole section.
std::string submodule_section(std::string_view name, std::string_view path, std::string_view url);

}  // namespace qob
