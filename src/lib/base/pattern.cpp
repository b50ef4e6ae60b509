/*
 * Wraps PCRE2: `compile` turns an expression into shared compiled code, and `search` runs it with
 * match data and limits of its own, copying out the groups.
 */
#include "base/pattern.hpp"

// Must precede the include, as it makes the unsuffixed PCRE2 names mean the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>

namespace qob {
namespace {

constexpr std::uint32_t kMatchLimit = 1'000'000;

// An empty view may hold a null pointer, so it is replaced by a real one.
PCRE2_SPTR bytes_of(std::string_view text) {
  return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

}  // namespace

Pattern::Pattern(pcre2_code* code) : code_(code, pcre2_code_free) {}

Result<Pattern> Pattern::compile(std::string_view expression) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // Broken UTF-8 in a searched text does not fail the search; it just cannot be part of a match.
  auto* code = pcre2_compile(bytes_of(expression), expression.size(), PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error,
                             &offset, nullptr);
  if (!code) {
    std::array<char, 256> reason{};
    pcre2_get_error_message(error, reinterpret_cast<PCRE2_UCHAR*>(reason.data()), reason.size());
    return fail("{} at offset {}", reason.data(), offset);
  }
  return Pattern(code);
}

std::optional<Pattern::Groups> Pattern::search(std::string_view text) const {
  const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
      pcre2_match_data_create_from_pattern(code_.get(), nullptr), pcre2_match_data_free);
  const std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> limits(
      pcre2_match_context_create(nullptr), pcre2_match_context_free);
  pcre2_set_match_limit(limits.get(), kMatchLimit);
  // Negative covers both no match and a reached limit.
  if (pcre2_match(code_.get(), bytes_of(text), text.size(), 0, 0, match.get(), limits.get()) < 0) {
    return std::nullopt;
  }

  Groups groups(pcre2_get_ovector_count(match.get()));
  const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(match.get());
  for (auto& group : groups) {
    // For `(a)|(b)` on "b" the groups are "b", absent, "b".
    if (bounds[0] != PCRE2_UNSET) {
      group = text.substr(bounds[0], bounds[1] - bounds[0]);
    }
    bounds += 2;
  }
  return groups;
}

}  // namespace qob
