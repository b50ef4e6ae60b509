/*
 * Edits git configuration as plain text, by replacing, inserting and appending lines instead of
 * parsing it. This relies on the spelling "key = value" with single blanks. New values pass
 * through one function that escapes and quotes them, and addresses lose their credentials before
 * they are written.
 */
#include "git/builtin/config_text.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

constexpr std::string_view kOriginHeader = "[remote \"origin\"]";

std::string escape_quotes(std::string_view text) {
  // Backslashes go first. In the other order the backslash put before a quote would itself be
  // doubled, and the quote would end the value.
  return replace_all(replace_all(text, "\\", "\\\\"), "\"", "\\\"");
}

std::string setting_line(std::string_view key, std::string_view value) {
  // Line breaks and tabs come after `escape_quotes`, which would otherwise double the backslashes
  // they bring in. A value thus stays on one line.
  const std::string escaped = replace_all(replace_all(escape_quotes(value), "\n", "\\n"), "\t", "\\t");
  // Outside quotes git starts a comment at "#" and ";", drops outer blanks, and reads a carriage return as a blank.
  const bool needs_quotes = value.find_first_of("#;\r") != std::string_view::npos || trim(escaped) != escaped;
  return fmt::format("\t{0} = {1}{2}{1}\n", key, needs_quotes ? "\"" : "", escaped);
}

std::string with_core_setting(std::string config, std::string_view key, std::string_view value) {
  // Without a "[core]" section the inner search gives `npos`, a search from there finds nothing,
  // and the text comes back unchanged.
  const std::size_t header_end = config.find('\n', config.find("[core]"));
  // The key is sought in the whole text, so a second call adds no second line. A new line goes
  // right below the header, which keeps it inside the section.
  if (header_end != std::string::npos && !contains(config, key)) {
    config.insert(header_end + 1, setting_line(key, value));
  }
  return config;
}

}  // namespace

std::string with_symlinks_off(std::string_view config) {
  return with_core_setting(replace_all(config, "symlinks = true", "symlinks = false"), "symlinks", "false");
}

std::string as_submodule_config(std::string_view config, std::string_view work_tree, std::string_view url, Host host) {
  // Git does not accept a work tree for a repository that is marked bare, so both settings change
  // together.
  std::string text = with_core_setting(replace_all(config, "bare = true", "bare = false"), "worktree", work_tree);
  if (host == Host::Windows) {
    text = with_symlinks_off(text);
  }
  if (!contains(text, kOriginHeader)) {
    text += fmt::format("\n{}\n{}{}", kOriginHeader, setting_line("url", without_credentials(url)),
                        setting_line("fetch", "+refs/heads/*:refs/remotes/origin/*"));
  }
  return text;
}

std::string submodule_header(std::string_view name) {
  // In a section's name git knows escapes for the quote and the backslash alone, so
  // `setting_line`'s "\n" and "\t" would be misread here.
  return fmt::format("[submodule \"{}\"]\n", escape_quotes(name));
}

std::string submodule_section(std::string_view name, std::string_view path, std::string_view url) {
  return submodule_header(name) + setting_line("active", "true") + setting_line("url", without_credentials(url)) +
         setting_line("path", path);
}

}  // namespace qob
