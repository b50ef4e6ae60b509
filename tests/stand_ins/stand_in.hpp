#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace stand_in {

using Text = std::wstring;

inline bool contains(const Text& text, std::wstring_view part) {
  return text.find(part) != Text::npos;
}

/// Writes UTF-8 to standard output.
void print(const Text& text);

/// Has the effect that qob waits for, if `script` is one of those that it knows. Returns the exit code.
int act_as_powershell(const Text& script);

}  // namespace stand_in
