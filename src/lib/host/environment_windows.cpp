#include <cwchar>

#include "base/scope_exit.hpp"
#include "host/calls_windows.hpp"
#include "host/native.hpp"

namespace qob {

Variables native::initial_environment() {
  wchar_t* block = GetEnvironmentStringsW();
  const ScopeExit release([&] { FreeEnvironmentStringsW(block); });

  Variables variables;
  for (const wchar_t* next = block; next && *next; next += std::wcslen(next) + 1) {
    const std::string entry = win32::from_wide(next);
    // A name may begin with "=": "=C:" holds the working directory of that drive.
    if (const auto equals = entry.find('=', 1); equals != std::string::npos) {
      variables.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    }
  }
  return variables;
}

}  // namespace qob
