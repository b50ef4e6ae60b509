#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"

// How each host spells its paths. `Path` applies these rules for the current one.
namespace qob {

/// The characters that separate names. The first is the one to write.
std::string_view name_separators(Host host = current_host());

/// The pieces of a path, which point into its text.
struct PathPieces {
  /// `C:` or `\\server\share`, also behind `\\?\`; always empty outside Windows.
  std::string_view drive;
  /// Whether the names start from the top of the drive.
  bool rooted = false;
  /// Without "." and empty pieces.
  std::vector<std::string_view> names;
};

PathPieces split_path(std::string_view path, Host host);

/// The drive and the root as one text, written with the host's own separator.
std::string path_root(const PathPieces& pieces, Host host);

bool is_absolute_path(std::string_view path, Host host);

/// A `tail` with a drive replaces `head`, and one with a root keeps only the drive of `head`.
std::string join_paths(std::string_view head, std::string_view tail, Host host);

/// `path` as seen from the absolute `base`, without "." and "..". A ".." at the root is dropped.
std::string resolve_path(std::string_view base, std::string_view path, Host host);

/// An absolute Windows path without "." and "..", in the form to which the limit of 260 characters does not apply.
std::string to_extended_length(std::string_view path);
/// The ordinary spelling of such a path, for the programs that understand no other.
std::string from_extended_length(std::string_view path);

}  // namespace qob
