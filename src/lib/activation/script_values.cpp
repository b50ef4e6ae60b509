/*
 * Turns one `ActivationScriptContext` into named texts that are ready to stand in PowerShell,
 * batch or shell templates. Each builder first drops the variables that its language cannot
 * express, then quotes what is left for the place where it will stand. The same path can therefore
 * appear under several names with different quoting, and a value must not be moved to another kind
 * of place in a template without changing its quoting here.
 */
#include "activation/script_values.hpp"

#include <algorithm>

#include "activation/script_names.hpp"
#include "base/log.hpp"
#include "base/quoting.hpp"

namespace qob {
namespace {

using Variable = Variables::value_type;

// The PATH of the running process. It is empty when the variable is unset or is not valid UTF-8,
// so that no broken bytes get into a script.
std::string current_system_path() {
  const std::string path = environment_variable("PATH").value_or("");
  return is_valid_utf8(path) ? path : "";
}

// The separator is the target script's, not the running system's. An explicit environment path is
// taken as it is, and `separator` then plays no part.
std::string python_environment(const ActivationScriptContext& context, std::string_view separator) {
  return context.python_env_path ? context.python_env_path->text()
                                 : fmt::format("{}{}python", context.tools_path, separator);
}

Variables expressible_variables(Variables variables, bool (*is_expressible)(const Variable&)) {
  std::erase_if(variables, [&](const Variable& variable) {
    // The empty name is tested first because `fits_shell` reads the first character of the name.
    const bool left_out = variable.first.empty() || !is_expressible(variable);
    if (left_out) {
      log::warn("The variable {} cannot be written into the script and is left out", debug_text(variable.first));
    }
    return left_out;
  });
  return variables;
}

bool fits_powershell(const Variable& variable) {
  // The scripts use the name as a path, in which these would be wildcards.
  return variable.first.find_first_of("=*?[") == std::string::npos;
}

// A "=" in the name would move the border between name and value: "A=B" with the value "C" would
// set A to "B=C". A line end in either part would cut the command in two.
bool fits_batch(const Variable& variable) {
  return !contains(variable.first, "=") &&
         (variable.first + variable.second).find_first_of(kBatchLineEnds) == std::string::npos;
}

bool fits_shell(const Variable& variable) {
  const auto is_word_character = [](char c) {
    return c == '_' || is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  // Names go into the shell script without quotes, so they must be plain identifiers: "A_1"
  // passes, while "1A" and "A-B" do not. The name must not be empty here.
  return !is_digit(variable.first.front()) && std::ranges::all_of(variable.first, is_word_character);
}

std::string powershell_hashtable(const Variables& variables) {
  Strings lines;
  for (auto variable = variables.begin(); variable != variables.end(); ++variable) {
    // Two keys that differ only in case would make the whole profile a syntax error.
    const auto same_name = [&](const Variable& later) { return equals_ignoring_case(later.first, variable->first); };
    // Of names that are equal but for case, the last one is kept: "Path" = "a" followed by "PATH"
    // = "b" leaves only the second line.
    if (std::none_of(variable + 1, variables.end(), same_name)) {
      lines.push_back(
          fmt::format(R"(    "{}" = "{}")", escape_powershell(variable->first), escape_powershell(variable->second)));
    }
  }
  return fmt::format("$env_var_pairs = @{{\n{}\n}}", join(lines, "\n"));
}

// In a doskey macro "$" introduces a parameter or a special character, and "$$" stands for the
// sign itself. A directory "a$1" would otherwise take in the macro's first argument.
std::string escape_doskey_path(std::string_view path) {
  return replace_all(escape_batch_path(path), "$", "$$");
}

/// The virtual environment leads, as after its own activation. An empty entry would stand for the working directory.
Strings shell_path_entries(const ActivationScriptContext& context) {
  Strings entries{python_environment(context, "/") + "/bin"};
  for (const auto& entry : context.export_paths) {
    // The first occurrence decides the place in the search order: the entries "a", "", "b", "a"
    // add "a" and then "b".
    if (!entry.empty() && !contains(entries, entry)) {
      entries.push_back(entry);
    }
  }
  return entries;
}

}  // namespace

NamedValues build_powershell_profile_values(const ActivationScriptContext& context) {
  // The list is joined before it is quoted, because it is handed out twice: as the content of a
  // double-quoted string and as a word with quotes of its own.
  const std::string extras = join(context.export_paths, ";");
  // The host is fixed to the script's language, so the name does not depend on the system that
  // renders the script.
  const Path deactivation = context.directory / deactivation_script_name(scripts_name_of(context), Host::Windows);
  return {
      {"orvik_path", escape_powershell(context.orvik_path.text())},
      {"orvik_version", escape_powershell(context.version_name)},
      {"env_var_pairs", powershell_hashtable(expressible_variables(context.environment, fits_powershell))},
      {"orvik_python_env_path", escape_powershell(python_environment(context, "\\"))},
      {"add_paths_extras", escape_powershell(extras)},
      {"quoted_paths_extras", quote_powershell(extras)},
      {"current_system_path", escape_powershell(current_system_path())},
      {"python_bin_path", escape_powershell(context.python_bin_path.text())},
      {"deactivate_script_path", escape_powershell(quote_powershell(deactivation.text()))},
  };
}

NamedValues build_bat_script_values(const ActivationScriptContext& context) {
  Strings setting, printing, clearing;
  for (const auto& [name, value] : expressible_variables(context.environment, fits_batch)) {
    // Name, sign and value are quoted together as one argument of `set`, and the printing line
    // escapes the same text for `echo`, where quotes would show.
    setting.push_back("set " + quote_batch(name + "=" + value));
    printing.push_back("echo " + escape_batch(name + "=" + value));
    // Clearing PATH would leave the session unable to find programs. The comparison ignores case
    // because Windows does so for variable names.
    if (!equals_ignoring_case(name, "PATH")) {
      clearing.push_back("set " + quote_batch(name + "="));
    }
  }
  const std::string venv = escape_batch_path(python_environment(context, "\\"));
  const Path deactivation = context.directory / batch_deactivation_name(scripts_name_of(context));
  return {
      {"orvik_path", escape_batch_path(context.orvik_path.text())},
      {"orvik_version", escape_batch_path(context.version_name)},
      {"echoed_version", escape_batch(context.version_name)},
      {"env_var_pairs", join(setting, "\n")},
      {"env_var_pairs_print", join(printing, "\n")},
      {"env_var_pairs_clear", join(clearing, "\n")},
      {"orvik_python_env_path", venv},
      // `call` expands its line a second time.
      {"called_python_env_path", escape_batch_path(venv)},
      {"add_paths_extras", escape_batch_path(join(context.export_paths, ";"))},
      {"current_system_path", escape_batch(current_system_path())},
      {"macro_python", escape_doskey_path(context.python_bin_path.text())},
      {"macro_orvik_path", escape_doskey_path(context.orvik_path.text())},
      {"deactivate_script_path", escape_batch_path(deactivation.text())},
  };
}

NamedValues build_shell_script_values(const ActivationScriptContext& context) {
  Strings names, pairs;
  // Both lists are filled in step and in the same order. Only the value is quoted, since
  // `fits_shell` has already limited the name to characters that need no quoting.
  for (const auto& [name, value] : expressible_variables(context.environment, fits_shell)) {
    names.push_back(name);
    pairs.push_back(name + "=" + quote_shell(value));
  }
  // The entries are handed out in two forms. For "/v/bin" and "/t" one value is the single word
  // '/v/bin:/t', and the other holds the words '/v/bin' and '/t', joined by a backslash and a line
  // break so that they stay in one command.
  const Strings entries = shell_path_entries(context);
  Strings entry_words(entries.size());
  std::ranges::transform(entries, entry_words.begin(), quote_shell);
  const Path deactivation = context.directory / deactivation_script_name(scripts_name_of(context), Host::Linux);
  return {
      {"orvik_path", quote_shell(context.orvik_path.text())},
      {"orvik_version", quote_shell(context.version_name)},
      {"env_var_names", join(names, " ")},
      {"env_var_pairs", join(pairs, " \\\n        ")},
      {"orvik_python_env_path", quote_shell(python_environment(context, "/"))},
      {"add_paths_extras", quote_shell(join(context.export_paths, ":"))},
      {"path_entries", quote_shell(join(entries, ":"))},
      {"path_entry_words", join(entry_words, " \\\n        ")},
      {"current_system_path", quote_shell(current_system_path())},
      {"python_bin_path", quote_shell(context.python_bin_path.text())},
      {"deactivate_script_path", quote_shell(deactivation.text())},
  };
}

}  // namespace qob
