/*
 * Feeds arbitrary text to the submodule parser and checks each declaration that it yields.
 */
#include "git/submodules/gitmodules.hpp"

#include "base/text.hpp"
#include "fuzzing.hpp"

namespace qob::fuzz {

void try_input(std::string_view input) {
  for (const auto& submodule : parse_gitmodules(input).value_or(std::vector<DeclaredSubmodule>())) {
    require(is_valid_utf8(submodule.name) && is_valid_utf8(submodule.path) && is_valid_utf8(submodule.url),
            "a declaration is UTF-8");
    // UTF-8 is required of each declaration, the path rules only of those that check_declaration
    // accepts.
    if (check_declaration(submodule)) {
      const Path path = submodule.path;
      require(!path.is_absolute() && !contains(path.components(), ".."), "a submodule lies inside the work tree");
    }
  }
}

}  // namespace qob::fuzz
