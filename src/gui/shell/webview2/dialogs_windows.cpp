#include <shellapi.h>
#include <shobjidl.h>

#include "base/log.hpp"
#include "base/scope_exit.hpp"
#include "gui/shell/webview2/dialogs.hpp"
#include "host/calls_windows.hpp"

namespace qob::gui::webview2 {
namespace {

using win32::from_wide;
using win32::to_wide;

template <class Shell>
struct Released {
  void operator()(Shell* object) const { object->Release(); }
};

template <class Shell>
using Owned = std::unique_ptr<Shell, Released<Shell>>;

template <class Shell>
Owned<Shell> create(const CLSID& kind) {
  Shell* object = nullptr;
  if (FAILED(
          CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Shell), reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return Owned<Shell>(object);
}

std::optional<std::string> path_of(IShellItem* item) {
  wchar_t* path = nullptr;
  const ScopeExit release([&] { CoTaskMemFree(path); });
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    return std::nullopt;
  }
  return from_wide(path);
}

/// Each filter shows as "Archives (*.zst)" and lets only its extensions be chosen.
void set_filters(IFileDialog& shell_dialog, const std::vector<FileFilter>& filters) {
  std::vector<std::pair<std::wstring, std::wstring>> texts;
  for (const auto& filter : filters) {
    std::string patterns;
    for (const auto& extension : filter.extensions) {
      patterns += (patterns.empty() ? "*." : ";*.") + extension;
    }
    texts.emplace_back(to_wide(filter.name), to_wide(patterns));
  }
  std::vector<COMDLG_FILTERSPEC> specs;
  for (const auto& [name, patterns] : texts) {
    specs.push_back({name.c_str(), patterns.c_str()});
  }
  if (!specs.empty()) {
    shell_dialog.SetFileTypes(specs.size(), specs.data());
  }
  if (!filters.empty() && !filters.front().extensions.empty()) {
    shell_dialog.SetDefaultExtension(to_wide(filters.front().extensions.front()).c_str());
  }
}

/// A save dialog proposes the name, and opens in the folder of a full path.
void propose(IFileDialog& shell_dialog, const Path& default_path) {
  if (default_path.empty()) {
    return;
  }
  shell_dialog.SetFileName(to_wide(default_path.name()).c_str());
  IShellItem* folder = nullptr;
  if (default_path.is_absolute() && SUCCEEDED(SHCreateItemFromParsingName(to_wide(default_path.parent().text()).c_str(),
                                                                          nullptr, IID_PPV_ARGS(&folder)))) {
    shell_dialog.SetFolder(folder);
    folder->Release();
  }
}

Strings chosen_paths(IFileOpenDialog& shell_dialog) {
  IShellItemArray* items = nullptr;
  if (FAILED(shell_dialog.GetResults(&items))) {
    return {};
  }
  const Owned<IShellItemArray> owned(items);
  DWORD count = 0;
  items->GetCount(&count);
  Strings paths;
  for (DWORD index = 0; index < count; ++index) {
    IShellItem* item = nullptr;
    if (SUCCEEDED(items->GetItemAt(index, &item))) {
      const Owned<IShellItem> owned_item(item);
      if (auto path = path_of(item)) {
        paths.push_back(std::move(*path));
      }
    }
  }
  return paths;
}

Strings saved_path(IFileSaveDialog& shell_dialog) {
  IShellItem* item = nullptr;
  if (FAILED(shell_dialog.GetResult(&item))) {
    return {};
  }
  const Owned<IShellItem> owned(item);
  auto path = path_of(item);
  return path ? Strings{std::move(*path)} : Strings{};
}

}  // namespace

Strings show_file_dialog(HWND owner, const FileDialog& dialog) {
  const bool saving = dialog.kind == FileDialog::Kind::Save;
  Owned<IFileDialog> shell_dialog;
  if (saving) {
    shell_dialog.reset(create<IFileSaveDialog>(CLSID_FileSaveDialog).release());
  } else {
    shell_dialog.reset(create<IFileOpenDialog>(CLSID_FileOpenDialog).release());
  }
  if (!shell_dialog) {
    log::error("The system's file dialog is not available");
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  shell_dialog->GetOptions(&options);
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (dialog.kind == FileDialog::Kind::OpenFolder) {
    options |= FOS_PICKFOLDERS;
  }
  if (dialog.multiple && !saving) {
    options |= FOS_ALLOWMULTISELECT;
  }
  shell_dialog->SetOptions(options);
  if (!dialog.title.empty()) {
    shell_dialog->SetTitle(to_wide(dialog.title).c_str());
  }
  if (dialog.kind != FileDialog::Kind::OpenFolder) {
    set_filters(*shell_dialog, dialog.filters);
  }
  if (saving) {
    propose(*shell_dialog, dialog.default_path);
  }
  if (FAILED(shell_dialog->Show(owner))) {
    return {};
  }
  return saving ? saved_path(*static_cast<IFileSaveDialog*>(shell_dialog.get()))
                : chosen_paths(*static_cast<IFileOpenDialog*>(shell_dialog.get()));
}

void show_message_box(HWND owner, const std::string& title, const std::string& text, Tone tone) {
  const UINT icon = tone == Tone::Error ? MB_ICONERROR : MB_ICONINFORMATION;
  MessageBoxW(owner, to_wide(text).c_str(), to_wide(title).c_str(), MB_OK | icon);
}

Result<void> open_with_shell(const std::string& address) {
  const auto started = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", to_wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // A number above 32 is success; those below are old error codes, whose details the last error holds.
  if (started <= 32) {
    return fail("Failed to open {}: {}", address, last_os_error());
  }
  return {};
}

}  // namespace qob::gui::webview2
