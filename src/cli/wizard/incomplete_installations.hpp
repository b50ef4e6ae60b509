#pragma once

#include "host/path.hpp"

namespace qob::cli {

/// Asks for each entry of the installations file that is not finished whether to repair it, delete it or leave it.
/// What goes wrong is only logged.
void resolve_incomplete_installations(const Path& file);

}  // namespace qob::cli
