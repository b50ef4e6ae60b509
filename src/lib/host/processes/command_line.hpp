#pragma once

#include <string>

#include "base/result.hpp"
#include "base/text.hpp"
#include "host/environment.hpp"

// Windows hands a child one text for all its arguments and one for its environment.
namespace qob {

/// The command line from which a program's runtime reads exactly `arguments`.
std::string windows_command_line(std::string_view program, const Strings& arguments);

/// Whether Windows hands `program` to cmd.exe, which reads a command line by rules of its own.
bool is_batch_file(std::string_view program);

/// The command line for cmd.exe to run `batch_file`, in which no argument can start a command or expand a variable.
/// Fails on a line break, which nothing can escape.
Result<std::string> batch_command_line(std::string_view batch_file, const Strings& arguments);

/// Each "name=value" with a NUL, in the order that Windows asks for, and a NUL at the end.
std::string windows_environment_block(Variables variables);

}  // namespace qob
