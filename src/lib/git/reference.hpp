#pragma once

#include <string>
#include <string_view>

namespace qob {

/// What a clone checks out.
struct GitReference {
  /// `None` stands for the remote's default branch.
  enum class Kind { Branch, Tag, Commit, None };

  Kind kind = Kind::None;
  /// The name of the branch or tag, or the commit's id.
  std::string name;

  bool operator==(const GitReference&) const = default;
};

/// "master" and the release versions are branches, 40 hexadecimal digits are a commit, and all else is a tag.
GitReference reference_from_version(std::string_view version);

/// For the log: `Tag("v5.4")`.
std::string describe(const GitReference& reference);

}  // namespace qob
