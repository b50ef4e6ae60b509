#include <array>
#include <charconv>

#include "base/log.hpp"
#include "base/text.hpp"
#include "base/translate.hpp"
#include "gui/shell/webview2/runtime.hpp"
#include "host/calls_windows.hpp"
#include "host/environment.hpp"
#include "host/folders.hpp"

namespace qob::gui::webview2 {
namespace {

using RuntimeVersion = std::array<unsigned, 4>;

constexpr char kDownloadPage[] = "https://developer.microsoft.com/microsoft-edge/webview2/";
constexpr char kFolderVariable[] = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

/// Stable first, then beta, dev and canary.
constexpr const wchar_t* kChannels[] = {
    L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",
    L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",
    L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",
    L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",
};

/// The updater keeps its keys in the 32-bit view, whatever the bitness of the runtime.
std::optional<Path> registered_folder(HKEY root, const wchar_t* channel) {
  const auto key = std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\") + channel;
  const auto folder = win32::text_from([&](wchar_t* buffer, DWORD size) -> DWORD {
    DWORD bytes = size * sizeof(wchar_t);
    const auto status =
        RegGetValueW(root, key.c_str(), L"EBWebView", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY, nullptr, buffer, &bytes);
    if (status == ERROR_MORE_DATA) {
      return size;
    }
    SetLastError(status);
    return status == ERROR_SUCCESS ? bytes / sizeof(wchar_t) - 1 : 0;
  });
  return folder && !folder->empty() ? std::optional<Path>(*folder) : std::nullopt;
}

/// The folder of an installed runtime is named after its version.
std::optional<RuntimeVersion> version_of(const Path& folder) {
  const auto pieces = split(folder.name(), ".");
  RuntimeVersion version{};
  if (pieces.size() != version.size()) {
    return std::nullopt;
  }
  for (std::size_t index = 0; index < version.size(); ++index) {
    const auto piece = pieces[index];
    if (std::from_chars(piece.data(), piece.data() + piece.size(), version[index]).ptr != piece.data() + piece.size()) {
      return std::nullopt;
    }
  }
  return version;
}

RuntimeVersion oldest_version() {
  return *version_of(Path(kOldestRuntime));
}

Path library_in(const Path& folder) {
  // The library for this process's bitness: qob is only built for 64-bit x86.
  return folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll";
}

Result<CreateEnvironment> load_library(const Path& folder) {
  const auto library = library_in(folder);
  HMODULE module = LoadLibraryW(win32::to_wide(win32::full_path(library)).c_str());
  if (module == nullptr) {
    return fail("The WebView2 Runtime's library {} does not load: {}", library, last_os_error());
  }
  // The library stays loaded until the process ends: the runtime may still call it while the process ends.
  auto* create =
      reinterpret_cast<CreateEnvironment>(reinterpret_cast<void*>(GetProcAddress(module, kCreateEnvironment)));
  if (create == nullptr) {
    return fail("The WebView2 Runtime's library {} has no {}", library, kCreateEnvironment);
  }
  return create;
}

std::string no_runtime(const std::optional<std::string>& too_old) {
  const NamedValues values = {{"minimum", kOldestRuntime}, {"found", too_old.value_or("")}, {"page", kDownloadPage}};
  return translate(too_old ? "gui.webview2.too_old" : "gui.webview2.missing", values);
}

Result<Runtime> installed_runtime() {
  std::optional<std::string> too_old;
  for (const auto* channel : kChannels) {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      const auto folder = registered_folder(root, channel);
      if (!folder || !is_file(library_in(*folder))) {
        continue;
      }
      const auto version = version_of(*folder);
      if (!version) {
        log::warn("Passing over the WebView2 Runtime in {}, whose folder names no version", *folder);
        continue;
      }
      if (*version < oldest_version()) {
        too_old = folder->name();
        continue;
      }
      QOB_TRY(const auto create, load_library(*folder));
      return Runtime{.create_environment = create, .kind = 0, .folder = *folder};
    }
  }
  return fail(no_runtime(too_old));
}

/// As Microsoft's loader does, a relative folder is taken from that of the program.
Result<Runtime> runtime_in(Path folder) {
  if (!folder.is_absolute()) {
    QOB_TRY(const auto program, current_executable());
    folder = program.parent() / folder;
  }
  QOB_TRY(const auto create, load_library(folder));
  return Runtime{.create_environment = create, .kind = 1, .folder = folder};
}

// The options object. The runtime only reads it; what it would set is not kept. It answers as the runtime's own
// does: an option that is not set is a null text, and an answer has to have a place to go.

using Options = Object<EnvironmentOptions, std::wstring>;

HRESULT STDMETHODCALLTYPE not_set(EnvironmentOptions*, LPWSTR* text) {
  if (text == nullptr) {
    return E_POINTER;
  }
  *text = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE target_version(EnvironmentOptions* self, LPWSTR* text) {
  if (text == nullptr) {
    return E_POINTER;
  }
  *text = task_copy(Options::of(self)->state);
  return *text != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE no_single_sign_on(EnvironmentOptions*, BOOL* allowed) {
  if (allowed == nullptr) {
    return E_POINTER;
  }
  *allowed = FALSE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE ignore_text(EnvironmentOptions*, LPCWSTR) {
  return S_FALSE;
}

HRESULT STDMETHODCALLTYPE ignore_switch(EnvironmentOptions*, BOOL) {
  return S_FALSE;
}

constexpr EnvironmentOptionsSlots kOptionSlots = {
    .unknown = Options::kUnknown,
    .get_AdditionalBrowserArguments = not_set,
    .put_AdditionalBrowserArguments = ignore_text,
    .get_Language = not_set,
    .put_Language = ignore_text,
    .get_TargetCompatibleBrowserVersion = target_version,
    .put_TargetCompatibleBrowserVersion = ignore_text,
    .get_AllowSingleSignOnUsingOSPrimaryAccount = no_single_sign_on,
    .put_AllowSingleSignOnUsingOSPrimaryAccount = ignore_switch,
};

}  // namespace

Result<Runtime> load_runtime() {
  const auto folder = environment_variable(kFolderVariable);
  auto runtime = folder && !folder->empty() ? runtime_in(*folder) : installed_runtime();
  if (runtime) {
    log::info("Using the WebView2 Runtime in {}", runtime->folder);
  }
  return runtime;
}

Com<EnvironmentOptions> environment_options() {
  return Com<EnvironmentOptions>(new Options(&kOptionSlots, win32::to_wide(kOldestRuntime)));
}

}  // namespace qob::gui::webview2
