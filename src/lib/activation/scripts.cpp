/*
 * Renders the activation and deactivation scripts, writes them to disk, and reads the checkout
 * back out of a finished script. On the way out, the script kind picks a template, a set of values
 * and the encoding and line ends that its interpreter needs. On the way back, the two readers undo
 * the quoting of `quote_shell` and `escape_powershell`, so a change to either of those, or to how
 * the templates set `ORVIK_PATH`, has to be matched here.
 */
#include "activation/scripts.hpp"

#include <algorithm>

#include "activation/script_names.hpp"
#include "activation/script_values.hpp"
#include "activation/templates.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "settings/version_paths.hpp"

namespace qob {
namespace {

// The byte is taken as unsigned: where `char` is signed, the bytes from 0x80 up would be negative
// and pass the test.
bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

std::string render_powershell(std::string_view name, const ActivationScriptContext& context) {
  const std::string text = with_windows_line_ends(render_template(name, build_powershell_profile_values(context)));
  // Without the mark, Windows PowerShell reads the file in the ANSI code page.
  return is_ascii(text) ? text : "\uFEFF" + text;
}

std::string render_batch(std::string_view name, const ActivationScriptContext& context) {
  const std::string text = render_template(name, build_bat_script_values(context));
  // Text beyond ASCII is put whole into the "in_utf8.bat" template. Line ends are converted last,
  // so that the wrapper's own lines get them too.
  return with_windows_line_ends(is_ascii(text) ? text : render_template("in_utf8.bat", {{"script", text}}));
}

// The deactivation and batch names must agree with those that script_values.cpp puts into the
// scripts, which is why both take them from the same functions.
std::string file_name(Script script, std::string_view name) {
  switch (script) {
    case Script::PowerShellProfile: return activation_script_name(name, Host::Windows);
    case Script::PowerShellDeactivation: return deactivation_script_name(name, Host::Windows);
    case Script::BatchProfile: return batch_profile_name(name);
    case Script::BatchDeactivation: return batch_deactivation_name(name);
    case Script::ShellActivation: return activation_script_name(name, Host::Linux);
    case Script::ShellDeactivation: return deactivation_script_name(name, Host::Linux);
  }
  return {};
}

/// What `quote_shell` made of a word that begins at `at`: quoted runs, with `\'` between them for a quote.
std::optional<std::string> read_shell_word(std::string_view text, std::size_t at) {
  std::string word;
  for (;;) {
    // A quote must open the word and also follow each `\'`. An unquoted word is therefore refused
    // rather than guessed at.
    if (at >= text.size() || text[at] != '\'') {
      return std::nullopt;
    }
    const auto end = text.find('\'', at + 1);
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    word += text.substr(at + 1, end - at - 1);
    at = end + 1;
    // The word ends at a closing quote that `\'` does not follow. For 'it'\''s' the first run
    // gives "it", the escape adds a quote, and the second run gives "s", which makes "it's".
    if (!text.substr(at).starts_with(R"(\')")) {
      return word;
    }
    word += '\'';
    at += 2;
  }
}

/// What `escape_powershell` made of a string's content that begins at `at`, up to its closing quote.
std::optional<std::string> read_powershell_string(std::string_view text, std::size_t at) {
  std::string content;
  for (; at < text.size(); ++at) {
    if (text[at] == '"') {
      return content;
    }
    if (text[at] != '`') {
      // A backtick takes the next character with it: `n and `r become line ends, and others, such
      // as an escaped quote, stand for themselves. A backtick at the very end of the text leaves
      // the string unclosed, so the result is absent.
      content += text[at];
    } else if (++at < text.size()) {
      content += text[at] == 'n' ? '\n' : text[at] == 'r' ? '\r' : text[at];
    }
  }
  return std::nullopt;
}

/// Collects what every place in `text` where `marker` begins a word sets, into `values`; false for one that cannot be
/// read. A longer name that ends like it is another variable.
bool collect_values(std::string_view text, std::string_view marker, Strings& values,
                    std::optional<std::string> (*read)(std::string_view, std::size_t)) {
  for (auto at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
    // Only the start of the text, a space, a tab or a line feed may come before the marker, so
    // "MY_ORVIK_PATH=" is passed over.
    if (at > 0 && std::string_view(" \t\n").find(text[at - 1]) == std::string_view::npos) {
      continue;
    }
    auto value = read(text, at + marker.size());
    if (!value) {
      return false;
    }
    values.push_back(std::move(*value));
  }
  return true;
}

}  // namespace

std::string render_script(Script script, const ActivationScriptContext& context) {
  switch (script) {
    case Script::PowerShellProfile: return render_powershell("profile.ps1", context);
    case Script::PowerShellDeactivation: return render_powershell("deactivate.ps1", context);
    case Script::BatchProfile: return render_batch("profile.bat", context);
    case Script::BatchDeactivation: return render_batch("deactivate.bat", context);
    // The shell scripts are returned as the template gives them, without Windows line ends or a
    // byte order mark, either of which a Unix shell would take as part of a command.
    case Script::ShellActivation: return render_template("activate.sh", build_shell_script_values(context));
    case Script::ShellDeactivation: return render_template("deactivate.sh", build_shell_script_values(context));
  }
  return {};
}

Result<Path> write_script(Script script, const ActivationScriptContext& context) {
  Path file = context.directory / file_name(script, scripts_name_of(context));
  // The directory has to exist before the file can be put there. The qualified `qob::context` is
  // needed because the parameter `context` hides the function of that name.
  QOB_CHECK(create_directories(file.parent()).map_error(qob::context("Unable to create directory")));
  QOB_CHECK(replace_file(file, render_script(script, context)).map_error(qob::context("Unable to write file")));
  return file;
}

bool script_holds_checkout(std::string_view script_text, const Path& orvik_path) {
  // The path is looked for in three spellings: plain, escaped for a PowerShell string, and quoted
  // as a shell word. They differ only when the path holds characters that the language treats
  // specially.
  const std::string& path = orvik_path.text();
  return contains(script_text, path) || contains(script_text, escape_powershell(path)) ||
         contains(script_text, quote_shell(path));
}

std::optional<std::string> activated_checkout(std::string_view script_text) {
  // Both forms are searched in whatever text comes in, so the caller need not know the language.
  // One unreadable place, no place at all, or two different values each make the result absent.
  Strings values;
  // The word begins at its quote; the string's content just after it.
  if (!collect_values(script_text, "ORVIK_PATH=", values, read_shell_word) ||
      !collect_values(script_text, R"("ORVIK_PATH" = ")", values, read_powershell_string) || values.empty() ||
      std::ranges::count(values, values.front()) != std::ranges::ssize(values)) {
    return std::nullopt;
  }
  return values.front();
}

}  // namespace qob
