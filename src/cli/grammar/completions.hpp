#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "cli/grammar/definition.hpp"

namespace qob::cli {

Strings completion_shells();

/// The script that makes one of those shells complete the subcommands, options and values of `program`.
Result<std::string> completion_script(std::string_view shell, const CommandDefinition& program);

}  // namespace qob::cli
