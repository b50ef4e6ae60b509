/*
 * Answers questions about a path by splitting its text anew on each call, by the current host's
 * rules. The pieces are views into that text, so they hold only while the path lives unchanged.
 * Comparisons go by root and names, while `is_plain_name` and `stays_inside` give the same answer
 * on every host.
 */
#include "host/path.hpp"

#include "host/path_syntax.hpp"

namespace qob {
namespace {

PathPieces pieces_of(const Path& path) {
  return split_path(path.text(), current_host());
}

// On Windows "c:/" and "C:\" are the same root: `path_root` evens out the separators, and case is
// ignored. The names behind the root are compared with their case.
bool same_root(const PathPieces& left, const PathPieces& right) {
  return equals_ignoring_case(path_root(left, current_host()), path_root(right, current_host()));
}

}  // namespace

bool Path::is_absolute() const {
  return is_absolute_path(text_, current_host());
}

std::string Path::name() const {
  const auto names = pieces_of(*this).names;
  return names.empty() || names.back() == ".." ? std::string() : std::string(names.back());
}

std::string Path::extension() const {
  const std::string last = name();
  const auto dot = last.rfind('.');
  // "a.tar.gz" gives "gz"; ".profile" and "a." give nothing.
  return dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1);
}

Path Path::parent() const {
  const auto [drive, rooted, names] = pieces_of(*this);
  if (names.empty()) {
    return {};
  }
  if (names.size() == 1) {
    // Only the root is left: "/a" gives "/", "C:\a" gives "C:\", and "a" gives an empty path.
    return text_.substr(0, drive.size() + (rooted ? 1 : 0));
  }
  // Cutting right behind the last name but one also drops doubled and trailing separators:
  // "a/b//c/" gives "a/b".
  const auto last_kept = names[names.size() - 2];
  return std::string(text_.data(), last_kept.data() + last_kept.size());
}

Strings Path::components() const {
  const auto pieces = pieces_of(*this);
  Strings components(pieces.names.begin(), pieces.names.end());
  if (auto root = path_root(pieces, current_host()); !root.empty()) {
    components.insert(components.begin(), std::move(root));
  }
  return components;
}

bool Path::starts_with(const Path& base) const {
  const auto inner = pieces_of(*this);
  const auto outer = pieces_of(base);
  // The base matches when its names run out before a difference shows: "/a/b" starts with "/a",
  // but "/ab" does not.
  return same_root(inner, outer) && std::ranges::mismatch(outer.names, inner.names).in1 == outer.names.end();
}

Path operator/(const Path& head, const Path& tail) {
  return join_paths(head.text_, tail.text_, current_host());
}

bool operator==(const Path& left, const Path& right) {
  const auto left_pieces = pieces_of(left);
  const auto right_pieces = pieces_of(right);
  return same_root(left_pieces, right_pieces) && left_pieces.names == right_pieces.names;
}

bool is_plain_name(std::string_view name) {
  using namespace std::string_view_literals;
  // The `sv` suffix keeps the NUL in the set, where a plain literal would end before it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:\0"sv) == std::string_view::npos;
}

bool stays_inside(std::string_view relative) {
  // What leaves a folder on any host also does by the rules of Windows.
  const auto [drive, rooted, names] = split_path(relative, Host::Windows);
  // Any ".." is refused, even in "a/../b", which would end up inside.
  return drive.empty() && !rooted && !contains(names, "..") && relative.find('\0') == std::string_view::npos;
}

}  // namespace qob
