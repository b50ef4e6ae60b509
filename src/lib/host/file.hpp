#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

/// An open file or pipe end. It is unbuffered, and no child inherits it.
class File {
 public:
  /// A descriptor or a HANDLE.
  using Native = std::intptr_t;

  static Result<File> open(const Path& path);
  /// For reading a file whole: refuses at once, with `InvalidInput`, a folder, a pipe or a device, which would be
  /// empty, never end or never answer.
  static Result<File> open_regular(const Path& path);
  /// Creates the file, or empties an existing one.
  static Result<File> create(const Path& path);
  /// Fails with `AlreadyExists` when anything is there, so it never writes through a link. Windows ignores `mode`.
  static Result<File> create_new(const Path& path, unsigned mode = 0666);
  /// Creates the file when it is missing. Each write goes to its end, also beside other processes.
  static Result<File> append(const Path& path);

  /// Takes the handle over. A file that was opened by its path names that in its failures.
  explicit File(Native native, Path path = {}) : native_(native), path_(std::move(path)) {}
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  /// Returns the number of bytes read; 0 at the end.
  Result<std::size_t> read(std::span<char> buffer);
  /// Hands over what is left, piece by piece as it arrives. The first failure of either side ends that.
  Result<void> read_pieces(const std::function<Result<void>(std::string_view)>& on_piece);
  Result<std::string> read_to_end();
  /// Writes all of `bytes`.
  Result<void> write(std::string_view bytes);
  /// Moves to `offset`, counted from the start.
  Result<void> seek(std::uint64_t offset);
  [[nodiscard]] Result<std::uint64_t> size() const;
  /// Seconds since 1970.
  Result<void> set_modified(std::int64_t time);
  /// Waits until what was written is on the disk.
  Result<void> sync();
  /// Closes now, for the sake of the error that the destructor would drop.
  Result<void> close();

  [[nodiscard]] Native native() const { return native_; }

 private:
  static constexpr Native kClosed = -1;

  Native native_;
  Path path_;
};

/// The error of `open_regular`, for what `kind` names ("a pipe").
Error not_a_regular_file(std::string_view kind);

/// For a descriptor or a socket that a library opened: no child inherits it.
void keep_from_children(File::Native native);

}  // namespace qob
