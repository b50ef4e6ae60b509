/*
 * Turns the outcome of an interpreter run into a result for the user, and a check into the text
 * keys for its name and its advice.
 */
#include "system/python/sanity_check.hpp"

#include <array>

namespace qob {
namespace {

// Indexed by the enumerator's value, so the names must keep the order of `SanityCheck`: `Venv` is
// 3 and gives "venv".
std::string name_of(SanityCheck check) {
  constexpr std::array kNames = {"app_alias", "version", "pip", "venv", "stdlib", "ctypes", "ssl"};
  return kNames[static_cast<std::size_t>(check)];
}

}  // namespace

SanityCheckResult make_check_result(SanityCheck check, const Result<CommandOutput>& run) {
  if (!run) {
    return {run.error().message, false, check};
  }
  // Standard error is shown just for a failed run. The outer trim drops the newline that is left
  // over when one half is empty.
  const std::string shown = fmt::format("{}\n{}", run->success() ? "" : trim(run->errors), trim(run->output));
  return {to_valid_utf8(trim(shown)), run->success(), check};
}

std::string sanity_check_key(SanityCheck check) {
  return "python.sanitycheck.check." + name_of(check);
}

std::string sanity_hint_key(SanityCheck check, Host host) {
  std::string key = "python.sanitycheck.hint." + name_of(check);
  if (check == SanityCheck::Venv || check == SanityCheck::Ctypes || check == SanityCheck::Ssl) {
    // Any host besides Windows and macOS gets the Linux advice.
    key += host == Host::Windows ? ".windows" : host == Host::MacOs ? ".macos" : ".linux";
  }
  return key;
}

}  // namespace qob
