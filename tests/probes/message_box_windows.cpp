// Waits for a message box of the given title, prints its text and presses its OK button, as a user would. Fails when
// none comes within a minute.
//
//   message_box_windows_probe TITLE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kTextControl = 0xFFFF;

HWND find_box(const wchar_t* title) {
  for (int tries = 0; tries < 600; ++tries) {
    if (HWND box = FindWindowW(L"#32770", title)) {
      return box;
    }
    Sleep(100);
  }
  return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND box = argc == 2 ? find_box(argv[1]) : nullptr;
  if (box == nullptr) {
    return 1;
  }
  std::wstring text(4096, L'\0');
  text.resize(GetDlgItemTextW(box, kTextControl, text.data(), static_cast<int>(text.size())));
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr));
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return 0;
}
