#include "base/letter_case.hpp"

#include <fmt/format.h>

#include "base/pattern.hpp"
#include "base/text.hpp"

namespace qob {

bool differ_only_in_case(std::string_view left, std::string_view right) {
  if (left == right) {
    return false;
  }
  // Caseless matching folds the letters of every script much as Windows does in file names. What stands between \Q
  // and \E is literal.
  const auto literal = Pattern::compile(fmt::format(R"((?i)^\Q{}\E\z)", replace_all(left, R"(\E)", R"(\E\\E\Q)")));
  return literal && literal->search(right).has_value();
}

}  // namespace qob
