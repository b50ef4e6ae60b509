#include "activation/shortcut_search.hpp"

#include "activation/desktop_entry.hpp"
#include "activation/shell_link.hpp"
#include "base/log.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"

namespace qob {
namespace {

Result<bool> starts_script(const Path& shortcut, const Path& script, Host host) {
  // Reading a pipe of that name would never end.
  if (!is_file(shortcut)) {
    return fail("not a file");
  }
  QOB_TRY(const auto bytes, read_file(shortcut));
  if (host != Host::Windows) {
    QOB_TRY(const auto command, read_desktop_entry_command(bytes));
    return contains(join(command, " "), script.text());
  }
  QOB_TRY(const auto arguments, read_shell_link_arguments(bytes));
  return arguments && (contains(*arguments, script.text()) || contains(*arguments, quote_powershell(script.text())));
}

}  // namespace

Result<std::optional<std::string>> find_desktop_shortcut(const Path& script) {
  if (script.empty()) {
    return std::nullopt;
  }
  if (const auto desktop = desktop_directory()) {
    return find_shortcut_in(*desktop, script, current_host());
  }
  if (on_windows()) {
    return fail("Failed to get desktop directory");
  }
  return std::nullopt;
}

Result<std::optional<std::string>> find_shortcut_in(const Path& folder, const Path& script, Host host) {
  QOB_TRY(const auto entries, list_directory(folder).map_error(context("Failed to read desktop directory")));
  for (const auto& entry : entries) {
    const Path shortcut = folder / entry.name;
    if (shortcut.extension() != (host == Host::Windows ? "lnk" : "desktop")) {
      continue;
    }
    const auto matches = starts_script(shortcut, script, host);
    if (!matches) {
      log::warn("Failed to open or parse shortcut file '{}': {}", shortcut, matches.error());
    } else if (*matches) {
      return entry.name;
    }
  }
  return std::nullopt;
}

}  // namespace qob
