#include "install/import.hpp"

#include "base/log.hpp"
#include "base/translate.hpp"
#include "cli/commands/handlers.hpp"

namespace qob::cli {

Result<void> handle_import(const Invocation& invocation) {
  const auto tool_set_file = invocation.arguments.text("path");
  if (!tool_set_file) {
    log::info(translate("import.no_config"));
    return {};
  }
  log::info(translate("import.using_config", {{"config", *tool_set_file}}));
  QOB_CHECK(update_config_file_env(*tool_set_file, invocation.installations_file_override()));
  log::info(translate("import.success"));
  return {};
}

}  // namespace qob::cli
