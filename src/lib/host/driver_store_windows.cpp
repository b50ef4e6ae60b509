/*
 * Passes an INF path to the setup library in wide form with backslashes, and returns its verdict,
 * error code and stored name together. A refusal by that library is still a successful Result.
 */
#include "host/calls_windows.hpp"
#include "host/driver_store.hpp"

// It builds on windows.h.
#include <setupapi.h>

namespace qob {

Result<DriverStoreReply> copy_to_driver_store(const std::string& inf_file) {
  // The call reads a C string, so it would stop at an embedded NUL and take a shorter path.
  if (inf_file.find('\0') != std::string::npos) {
    return fail("The path of an INF file cannot hold a NUL character");
  }
  constexpr DWORD kOfferedLength = 250;
  // Zeroed and longer than the length offered, so the text stays terminated even if all 250
  // characters are filled.
  wchar_t stored_as[255] = {};
  wchar_t* file_name = nullptr;
  const std::wstring source = win32::to_wide(replace_all(inf_file, "/", "\\"));

  const bool succeeded = SetupCopyOEMInfW(source.c_str(), nullptr, SPOST_PATH, SP_COPY_NOOVERWRITE, stored_as,
                                          kOfferedLength, nullptr, &file_name);
  const DWORD last_error = GetLastError();
  return DriverStoreReply{.succeeded = succeeded, .last_error = last_error, .stored_as = win32::from_wide(stored_as)};
}

}  // namespace qob
