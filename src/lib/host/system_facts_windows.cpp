#include "host/calls_windows.hpp"
#include "host/system_facts.hpp"

namespace qob {
namespace {

/// Null when this version of Windows does not have it.
template <class Function>
Function* system_function(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), name)));
}

OSVERSIONINFOW windows_version() {
  // GetVersionEx tells a program only the versions that its manifest names.
  OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof version};
  if (const auto get_version = system_function<LONG WINAPI(OSVERSIONINFOW*)>(L"ntdll.dll", "RtlGetVersion")) {
    get_version(&version);
  }
  return version;
}

}  // namespace

bool is_elevated() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
    return false;
  }
  const File token = win32::owned(opened);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(opened, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
}

unsigned cpu_count() {
  return std::max<unsigned>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS), 1);
}

std::string system_name() {
  return "Windows";
}

std::string system_version() {
  const auto version = windows_version();
  return fmt::format("{}.{}.{}", version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber);
}

std::string kernel_version() {
  return std::to_string(windows_version().dwBuildNumber);
}

std::string machine_architecture() {
  // The one call that sees through the emulation under which this program runs on an ARM machine.
  const auto ask = system_function<BOOL WINAPI(HANDLE, USHORT*, USHORT*)>(L"kernel32.dll", "IsWow64Process2");
  USHORT process = 0;
  USHORT machine = 0;
  const bool arm = ask && ask(GetCurrentProcess(), &process, &machine) && machine == IMAGE_FILE_MACHINE_ARM64;
  return arm ? "aarch64" : "x86_64";
}

}  // namespace qob
