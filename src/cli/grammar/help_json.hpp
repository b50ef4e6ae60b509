#pragma once

#include <string>

#include "cli/grammar/definition.hpp"

namespace qob::cli {

/// The definition for other programs, indented and without a final line feed. The keys of each object are sorted.
std::string command_to_json(const CommandDefinition& program);

}  // namespace qob::cli
