#include <windows.h>

#include <winioctl.h>

#include "host/calls_windows.hpp"
#include "host/files.hpp"
#include "host/path_syntax.hpp"

namespace qob {
namespace {

using namespace win32;

/// The data of a symbolic link or a junction, which only the headers for drivers declare. Sizes are in bytes.
struct ReparseData {
  DWORD tag;
  WORD size;
  WORD reserved;
  WORD target_offset;
  WORD target_size;
  WORD label_offset;
  WORD label_size;
  /// In a symbolic link, 32 bits of flags come before the texts.
  wchar_t texts[MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(wchar_t)];
};

std::string target_of(const ReparseData& link) {
  const std::wstring_view texts(link.texts, std::size(link.texts));
  const std::size_t start = (link.tag == IO_REPARSE_TAG_SYMLINK ? sizeof(DWORD) : 0) + link.target_offset;
  std::string target =
      from_wide(texts.substr(std::min(start / sizeof(wchar_t), texts.size()), link.target_size / sizeof(wchar_t)));
  // An absolute target is stored behind the kernel's spelling of the extended-length prefix.
  if (target.starts_with(R"(\??\)")) {
    target[1] = '\\';
  }
  return from_extended_length(target);
}

}  // namespace

Result<void> create_link(std::string_view target, const Path& link) {
  const DWORD kind = is_directory(link.parent() / target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  const auto making = doing("making the link", link);
  QOB_CHECK(checked(CreateSymbolicLinkW(wide_path(link).c_str(), to_wide(replace_all(target, "/", "\\")).c_str(),
                                        kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
                .map_error(making));
  // Wine reports success without making one.
  return is_link(link) ? Result<void>() : fail(making(os_error(ERROR_NOT_SUPPORTED)));
}

Result<void> create_hard_link(const Path& target, const Path& link) {
  return checked(CreateHardLinkW(wide_path(link).c_str(), wide_path(target).c_str(), nullptr))
      .map_error(doing("linking", link, target));
}

Result<std::string> read_link(const Path& link) {
  const auto reading = doing("reading the link", link);
  QOB_TRY(const auto file,
          open_handle(link, 0, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS)
              .map_error(reading));
  ReparseData data{};
  DWORD size = 0;
  QOB_CHECK(
      checked(DeviceIoControl(handle_of(file), FSCTL_GET_REPARSE_POINT, nullptr, 0, &data, sizeof data, &size, nullptr))
          .map_error(reading));
  if (data.tag != IO_REPARSE_TAG_SYMLINK && data.tag != IO_REPARSE_TAG_MOUNT_POINT) {
    return fail(reading(os_error(ERROR_NOT_A_REPARSE_POINT)));
  }
  return target_of(data);
}

}  // namespace qob
