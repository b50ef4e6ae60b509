// Waits for a dialog of the given title ("*" for any), prints its text, types the answer into its first field if one is
// given, and presses its OK button, as a user would. Fails when none comes within a minute.
//
//   message_box_windows_probe TITLE [ANSWER]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kTextControl = 0xFFFF;

BOOL CALLBACK find_field(HWND control, LPARAM found) {
  wchar_t kind[16] = L"";
  GetClassNameW(control, kind, std::size(kind));
  if (_wcsicmp(kind, L"Edit") != 0) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = control;
  return FALSE;
}

HWND field_of(HWND box) {
  HWND field = nullptr;
  EnumChildWindows(box, find_field, reinterpret_cast<LPARAM>(&field));
  return field;
}

/// A dialog is found as soon as its window is made, before its controls are: one that a user could answer is shown,
/// and, where an answer is to be typed, has its field.
HWND find_box(const wchar_t* title, bool typing) {
  for (int tries = 0; tries < 600; ++tries) {
    HWND box = FindWindowW(L"#32770", std::wstring_view(title) == L"*" ? nullptr : title);
    if (box != nullptr && IsWindowVisible(box) && (!typing || field_of(box) != nullptr)) {
      return box;
    }
    Sleep(100);
  }
  return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool typing = argc == 3 && *argv[2] != L'\0';
  HWND box = argc >= 2 ? find_box(argv[1], typing) : nullptr;
  if (box == nullptr) {
    return 1;
  }
  std::wstring text(4096, L'\0');
  text.resize(GetDlgItemTextW(box, kTextControl, text.data(), static_cast<int>(text.size())));
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr));
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  if (typing) {
    SetWindowTextW(field_of(box), argv[2]);
  }
  PostMessageW(box, WM_COMMAND, argc == 3 && *argv[2] == L'\0' ? IDCANCEL : IDOK, 0);
  return 0;
}
