/*
 * Splits, joins and resolves paths as plain text, by the rules of the host that is passed in, so
 * that Windows paths can be handled on other hosts too. `split_path` is the base: it cuts a text
 * into drive, root and names, and the other functions decide by those pieces. The pieces are views
 * into the text given, which must outlive them.
 */
#include "host/path_syntax.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

constexpr std::string_view kExtendedPrefix = R"(\\?\)";
constexpr std::string_view kExtendedSharePrefix = R"(\\?\UNC\)";
constexpr std::string_view kDevicePrefix = R"(\\.\)";

bool is_separator(char character, Host host) {
  return name_separators(host).find(character) != std::string_view::npos;
}

std::string with_backslashes(std::string_view path) {
  return replace_all(path, "/", "\\");
}

bool starts_with_drive_letter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::size_t end_of_name(std::string_view path, std::size_t start, Host host) {
  return std::min(path.find_first_of(name_separators(host), start), path.size());
}

// The drive comes back as written, slashes included, because it is a view and its size is used as
// an offset into the path. `path_root` evens it out later.
std::string_view windows_drive(std::string_view path) {
  // Runs to the end of the share: `\\server\share\dir` gives `\\server\share`. Without a share,
  // the search starts past the end, finds nothing and yields the whole path.
  const auto through_share = [&](std::size_t server) {
    return path.substr(0, end_of_name(path, end_of_name(path, server, Host::Windows) + 1, Host::Windows));
  };
  const std::string start = with_backslashes(path.substr(0, kExtendedSharePrefix.size()));
  // Has to come before the check for a plain share, which would take `\\?\UNC` for server and
  // share.
  if (equals_ignoring_case(start, kExtendedSharePrefix)) {
    return through_share(kExtendedSharePrefix.size());
  }
  // This takes in `\\?\C:` and `\\.\pipe` too, which have the shape of a share.
  if (start.size() > 2 && start.starts_with(R"(\\)") && start[2] != '\\') {
    return through_share(2);
  }
  return path.substr(0, starts_with_drive_letter(path) ? 2 : 0);
}

}  // namespace

std::string_view name_separators(Host host) {
  // The backslash has to stay first: the functions that write a separator take the first character
  // of this set.
  return host == Host::Windows ? "\\/" : "/";
}

PathPieces split_path(std::string_view path, Host host) {
  PathPieces pieces;
  if (host == Host::Windows) {
    pieces.drive = windows_drive(path);
  }
  // A share is rooted even with nothing behind it, through its own leading separators. "C:\a" is
  // rooted by what follows the drive, and "C:a" is not.
  pieces.rooted = (!path.empty() && is_separator(path[0], host)) ||
                  (path.size() > pieces.drive.size() && is_separator(path[pieces.drive.size()], host));
  for (std::size_t start = pieces.drive.size(); start < path.size();) {
    const auto name = path.substr(start, end_of_name(path, start, host) - start);
    // "a//./b" gives "a" and "b". A ".." is kept, as only `resolve_path` resolves it.
    if (!name.empty() && name != ".") {
      pieces.names.push_back(name);
    }
    start += name.size() + 1;
  }
  return pieces;
}

std::string path_root(const PathPieces& pieces, Host host) {
  return with_backslashes(pieces.drive).append(name_separators(host), 0, pieces.rooted ? 1 : 0);
}

bool is_absolute_path(std::string_view path, Host host) {
  const auto pieces = split_path(path, host);
  // On Windows neither "\a" nor "C:a" is absolute: one lacks the drive, the other the root.
  return pieces.rooted && (host != Host::Windows || !pieces.drive.empty());
}

std::string join_paths(std::string_view head, std::string_view tail, Host host) {
  const bool windows = host == Host::Windows;
  // A tail with a drive of its own replaces the head, even one like "C:a".
  if (head.empty() || (windows && !windows_drive(tail).empty())) {
    return std::string(tail);
  }
  if (tail.empty()) {
    return std::string(head);
  }
  if (is_separator(tail.front(), host)) {
    // A rooted tail keeps the head's drive: "C:\a" and "\b" give "C:\b".
    return std::string(windows ? windows_drive(head) : "").append(tail);
  }
  // "C:" and "a" give "C:a"; a separator between them would change the meaning to the top of the
  // drive.
  const bool bare_drive = windows && head.size() == 2 && starts_with_drive_letter(head);
  const bool separated = bare_drive || is_separator(head.back(), host);
  return std::string(head).append(name_separators(host), 0, separated ? 0 : 1).append(tail);
}

std::string resolve_path(std::string_view base, std::string_view path, Host host) {
  // "C:name" starts from `base` when that is on drive C, and otherwise from the top of the drive.
  const auto given = split_path(path, host);
  // With the base "C:\a", "C:b" is cut to "b" and ends as "C:\a\b".
  if (!given.rooted && equals_ignoring_case(given.drive, split_path(base, host).drive)) {
    path.remove_prefix(given.drive.size());
  }
  const std::string joined = join_paths(base, path, host);
  auto pieces = split_path(joined, host);
  // With a base on another drive, the join leaves "C:b" alone, and this makes it "C:\b".
  pieces.rooted = true;

  Strings kept;
  for (const auto name : pieces.names) {
    if (name != "..") {
      kept.emplace_back(name);
    } else if (!kept.empty()) {
      // At the top there is nothing to drop, so "/../a" gives "/a".
      kept.pop_back();
    }
  }
  return path_root(pieces, host) + join(kept, name_separators(host).substr(0, 1));
}

// Windows takes the extended form literally, so slashes must become backslashes first, and the
// path should already be absolute and free of "..".
std::string to_extended_length(std::string_view path) {
  std::string plain = with_backslashes(path);
  // These begin with two backslashes as well, so they must be sorted out before the shares.
  if (plain.starts_with(kExtendedPrefix) || plain.starts_with(kDevicePrefix)) {
    return plain;
  }
  if (plain.starts_with(R"(\\)")) {
    // `\\server\share` becomes `\\?\UNC\server\share`.
    return std::string(kExtendedSharePrefix) + plain.substr(2);
  }
  return std::string(kExtendedPrefix) + plain;
}

std::string from_extended_length(std::string_view path) {
  if (path.starts_with(kExtendedSharePrefix)) {
    return std::string(R"(\\)").append(path.substr(kExtendedSharePrefix.size()));
  }
  // The prefix goes only before a drive letter; a path such as `\\?\Volume{...}\` would no longer
  // be absolute without it.
  if (path.starts_with(kExtendedPrefix) && starts_with_drive_letter(path.substr(kExtendedPrefix.size()))) {
    path.remove_prefix(kExtendedPrefix.size());
  }
  return std::string(path);
}

}  // namespace qob
