#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

struct pcre2_real_code_8;

namespace qob {

/// A regular expression over UTF-8 text. The work of a search is bounded, since patterns come from catalogues.
class Pattern {
 public:
  /// The whole match, then each group; a group that took no part is absent.
  using Groups = std::vector<std::optional<std::string>>;

  static Result<Pattern> compile(std::string_view expression);

  /// The first match. A search that reaches its bound finds nothing.
  [[nodiscard]] std::optional<Groups> search(std::string_view text) const;

 private:
  explicit Pattern(pcre2_real_code_8* code);

  std::shared_ptr<pcre2_real_code_8> code_;
};

}  // namespace qob
