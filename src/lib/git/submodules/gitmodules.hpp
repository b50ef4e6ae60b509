#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace qob {

/// One submodule as .gitmodules has it, in valid UTF-8. A missing key is empty.
struct DeclaredSubmodule {
  std::string name;
  std::string path;
  std::string url;

  bool operator==(const DeclaredSubmodule&) const = default;
};

/// One entry for each name, in the order of first appearance; of a repeated key the last value counts.
/// The text comes from a server, so unlike libgit2's reader this one follows no `include`.
Result<std::vector<DeclaredSubmodule>> parse_gitmodules(std::string_view text);

/// Fails unless the path lies inside the work tree and the address is one that git knows.
Result<void> check_declaration(const DeclaredSubmodule& submodule);

}  // namespace qob
