#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/grammar/definition.hpp"

// Texts for people, with their styles. `command` is `program` itself or one of its subcommands.
namespace qob::cli {

/// `detailed` prefers the long description. No line is wider than `columns`, unless one word is.
std::string help_text(const CommandDefinition& program, const CommandDefinition& command, bool detailed,
                      std::size_t columns);

/// The complaint, the tip unless it is empty, and the usage line.
std::string mistake_text(const CommandDefinition& program, const CommandDefinition& command, std::string_view complaint,
                         std::string_view tip);

}  // namespace qob::cli
