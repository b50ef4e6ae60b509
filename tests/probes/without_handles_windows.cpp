// Starts a graphical program as Windows does and Wine does not: without its parent's console and handles.
#include <windows.h>

int main(int /*argc*/, char** argv) {
  STARTUPINFOA startup{.cb = sizeof startup};
  PROCESS_INFORMATION child{};
  DWORD code = 99;
  if (CreateProcessA(nullptr, argv[1], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &child)) {
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &code);
  }
  return static_cast<int>(code);
}
