#pragma once

#include <vector>

#include "catalogue/releases.hpp"
#include "gui/app.hpp"

namespace qob::gui {

/// The versions that can be installed for the chosen targets, in the server's order, and then "master". Empty when
/// there is no versions list; the page is told why.
std::vector<FrameworkVersion> offered_versions(App& app, bool include_unstable);

}  // namespace qob::gui
