#pragma once

#include <string>

#include "base/text.hpp"
#include "catalogue/tools_file.hpp"
#include "settings/settings.hpp"

// From all the tools of a framework version to those that an installation gets.
namespace qob {

/// Marks the clang and ninja tools "always", because no build works without them.
void force_build_tools(ToolsFile& catalogue);

/// The entry of `version` in `orvik_tools_per_version`, or null.
const Strings* chosen_tools(const Settings& settings, const std::string& version);

/// Keeps, in their order, the tools marked "always" and the chosen ones. With a choice it logs how many are left.
void narrow_catalogue(ToolsFile& catalogue, const Settings& settings, const std::string& version);

}  // namespace qob
