#include "git/reference.hpp"

#include <fmt/format.h>

#include "base/text.hpp"

namespace qob {
namespace {

bool is_commit_id(std::string_view text) {
  return text.size() == 40 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

GitReference reference_from_version(std::string_view version) {
  if (version == "master" || contains(version, "release")) {
    return {GitReference::Kind::Branch, replace_all(version, "release-", "release/")};
  }
  return {is_commit_id(version) ? GitReference::Kind::Commit : GitReference::Kind::Tag, std::string(version)};
}

std::string describe(const GitReference& reference) {
  switch (reference.kind) {
    case GitReference::Kind::Branch: return fmt::format("Branch({})", debug_text(reference.name));
    case GitReference::Kind::Tag: return fmt::format("Tag({})", debug_text(reference.name));
    case GitReference::Kind::Commit: return fmt::format("Commit({})", debug_text(reference.name));
    case GitReference::Kind::None: break;
  }
  return "None";
}

}  // namespace qob
