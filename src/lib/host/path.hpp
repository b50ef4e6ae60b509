#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "base/text.hpp"

namespace qob {

/// A path of the current host, as the UTF-8 text that files and messages hold. Nothing here touches the disk.
///
/// MinGW's std::filesystem garbles narrow texts and knows neither links nor long paths, so it is not used anywhere.
class Path {
 public:
  Path() = default;
  Path(std::string text) : text_(std::move(text)) {}
  Path(std::string_view text) : text_(text) {}
  Path(const char* text) : text_(text) {}

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] bool empty() const { return text_.empty(); }
  /// On Windows that takes both a drive or share and a root.
  [[nodiscard]] bool is_absolute() const;

  /// The last component; empty for a root, and when it is "..".
  [[nodiscard]] std::string name() const;
  /// What follows the last "." of the name, without the dot. A leading dot starts no extension.
  [[nodiscard]] std::string extension() const;
  /// The path without its last component; empty for a root and for a single name.
  [[nodiscard]] Path parent() const;
  /// The drive or share with its root as one piece, if any, then each name. "." and empty pieces are left out.
  [[nodiscard]] Strings components() const;
  /// Whether this is `base` or lies below it, by whole components.
  [[nodiscard]] bool starts_with(const Path& base) const;

  /// Joins with the host's separator and leaves both texts as written. An absolute `tail` replaces `head`.
  friend Path operator/(const Path& head, const Path& tail);
  Path& operator/=(const Path& tail) { return *this = *this / tail; }

  /// By components; compare `text()` for bytes.
  friend bool operator==(const Path& left, const Path& right);

 private:
  std::string text_;
};

/// Whether `name`, joined to a folder, names an entry of that folder on every host: it is not empty, "." or "..",
/// and holds no "/", "\", ":" or NUL.
bool is_plain_name(std::string_view name);

/// Whether `relative`, joined to a folder, stays inside it on every host: no leading separator, no drive and no "..".
bool stays_inside(std::string_view relative);

}  // namespace qob

template <>
struct fmt::formatter<qob::Path> : fmt::formatter<fmt::string_view> {
  auto format(const qob::Path& path, format_context& out) const {
    return formatter<string_view>::format(path.text(), out);
  }
};
