#pragma once

#include "base/result.hpp"
#include "cli/invocation.hpp"

// One function for each subcommand. The table in cli/dispatcher.cpp gives them their names.
namespace qob::cli {

Result<void> handle_install(const Invocation& invocation);
Result<void> handle_wizard(const Invocation& invocation);
Result<void> handle_fix(const Invocation& invocation);
Result<void> handle_import(const Invocation& invocation);
Result<void> handle_install_drivers(const Invocation& invocation);

Result<void> handle_list(const Invocation& invocation);
Result<void> handle_list_tools(const Invocation& invocation);
Result<void> handle_list_features(const Invocation& invocation);
Result<void> handle_discover(const Invocation& invocation);

Result<void> handle_select(const Invocation& invocation);
Result<void> handle_rename(const Invocation& invocation);
Result<void> handle_remove(const Invocation& invocation);
Result<void> handle_purge(const Invocation& invocation);

Result<void> handle_run(const Invocation& invocation);
Result<void> handle_shell(const Invocation& invocation);

}  // namespace qob::cli
