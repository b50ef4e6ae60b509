#pragma once

#include <string>
#include <string_view>

#include "base/placeholders.hpp"

namespace qob {

/// Fills the "{{key}}" placeholders of the file `name` in templates/. The values must be quoted for their places.
std::string render_template(std::string_view name, const NamedValues& values);

std::string with_windows_line_ends(std::string_view text);

}  // namespace qob
