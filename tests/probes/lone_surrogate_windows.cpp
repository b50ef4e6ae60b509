// Runs a program with the given arguments and one more that holds half a surrogate pair, which a Windows program can
// hand over and no UTF-8 can stand for. Ends with the program's exit code; the program writes where the probe does.
//
//   lone_surrogate_windows_probe PROGRAM [ARGUMENT...]
//
// The arguments are quoted plainly, and so must hold no quotes.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  std::wstring line;
  for (int index = 1; index < argc; ++index) {
    line += L'"' + std::wstring(argv[index]) + L"\" ";
  }
  line += L"v5\xD800";
  STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  DWORD code = 99;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &code);
  }
  return static_cast<int>(code);
}
