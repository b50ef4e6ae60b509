#include "stand_in.hpp"

// It builds on windows.h.
#include <shlobj.h>

#include <cstdlib>

namespace stand_in {
namespace {

/// What stands between `opening` and the next `closing` that no backtick escapes.
Text text_after(const Text& script, std::wstring_view opening, wchar_t closing) {
  Text text;
  for (auto at = script.find(opening) + opening.size(); script.at(at) != closing; ++at) {
    text += script.at(script[at] == L'`' ? ++at : at);
  }
  return text;
}

int locate(const Text& program) {
  wchar_t found[1024];
  if (SearchPathW(_wgetenv(L"PATH"), program.c_str(), L".exe", std::size(found), found, nullptr) == 0) {
    return 1;
  }
  print(found);
  return 0;
}

/// Through the shell's own object, so that qob later reads a file that it had no part in.
int create_shortcut(const Text& script) {
  // Wine may start its desktop process for the shell, which would keep these pipes open and qob waiting.
  CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
  CloseHandle(GetStdHandle(STD_ERROR_HANDLE));

  wchar_t desktop[MAX_PATH];
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  const bool saved =
      SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) &&
      SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)) &&
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) &&
      SUCCEEDED(link->SetPath(text_after(script, L"TargetPath = \"", L'"').c_str())) &&
      SUCCEEDED(link->SetArguments(text_after(script, L"Arguments = \"", L'"').c_str())) &&
      SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file))) &&
      SUCCEEDED(file->Save((desktop + text_after(script, L"CreateShortcut(\"$desktop", L'"')).c_str(), true));
  return saved ? 0 : 1;
}

}  // namespace

int act_as_powershell(const Text& script) {
  if (contains(script, L"CreateShortcut(")) {
    return create_shortcut(script);
  }
  if (contains(script, L"where.exe ")) {
    return locate(text_after(script, L"where.exe ", L' '));
  }
  if (contains(script, L"Write-Output '")) {
    print(text_after(script, L"Write-Output '", L'\''));
  }
  return 0;
}

}  // namespace stand_in
