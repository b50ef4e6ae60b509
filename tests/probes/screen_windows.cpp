// Opens the desktop that windows are shown on, prints "ready" once it is up, and keeps it open until it is ended.
//
// Wine starts its desktop for the first program that asks for one and hands it that program's error output. Its server
// closes the desktop only when a program leaves at a moment when the desktop's own threads are all that use it, so the
// desktop can outlive that program and keep its output open. Opened first by this probe, with nothing of the test's,
// it holds no other program's output; and as long as the probe runs, it stays open for every program after it.
#include <windows.h>

#include <cstdio>

int main() {
  HANDLE nothing =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (nothing == INVALID_HANDLE_VALUE || !SetStdHandle(STD_ERROR_HANDLE, nothing) || GetDesktopWindow() == nullptr) {
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
}
