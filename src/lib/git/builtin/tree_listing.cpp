/*
 * Flattens a commit's tree into a list and refuses names that would be dangerous to write.
 * list_tree() finds the root tree, and collect_entries() walks it recursively, passing each entry
 * through check_entry() before listing it or descending into it. The first refusal ends the walk,
 * and the caller gets an error instead of a partial list. A folder precedes its content in the
 * list, an order that writers can use to create parents first.
 */
#include "git/builtin/tree_listing.hpp"

#include <set>

namespace qob {
namespace {

/// No real tree comes near it, and a hostile one must not exhaust the stack.
constexpr int kMaxDepth = 256;

Result<void> check_entry(const TreeEntry& entry, std::set<std::string>& sibling_names, const std::string& name) {
  if (!is_safe_entry_name(name, current_host())) {
    return fail("Refusing tree entry {}: its name is not safe to write", debug_text(entry.path));
  }
  // The set belongs to one folder, so "a/x" and "b/x" do not clash. The comparison is exact: "X"
  // and "x" both pass.
  if (!sibling_names.insert(name).second) {
    return fail("Refusing tree entry {}: its name occurs twice", debug_text(entry.path));
  }
  if (entry.mode == GIT_FILEMODE_LINK && equals_ignoring_case(name, ".gitmodules")) {
    return fail("Refusing tree entry {}: it must not be a link", debug_text(entry.path));
  }
  return {};
}

Result<void> collect_entries(const git_tree* tree, const std::string& prefix, int depth, TreeListing& listing) {
  // The root has depth 0, so a folder at depth 256 is still read and one at 257 is refused.
  if (depth > kMaxDepth) {
    return fail("Refusing tree entry {}: it is nested too deeply", debug_text(prefix));
  }
  std::set<std::string> names;
  for (std::size_t index = 0; index < git_tree_entrycount(tree); ++index) {
    const git_tree_entry* stored = git_tree_entry_byindex(tree, index);
    const std::string name = to_valid_utf8(git_tree_entry_name(stored));
    const TreeEntry entry{
        .path = prefix + name, .mode = git_tree_entry_filemode(stored), .id = *git_tree_entry_id(stored)};
    QOB_CHECK(check_entry(entry, names, name));
    listing.push_back(entry);
    if (entry.mode == GIT_FILEMODE_TREE) {
      QOB_TRY(const auto subtree, git_acquire<Tree>(git_tree_lookup, git_tree_owner(tree), &entry.id));
      // The slash makes the prefix ready for the next name: "src" gives "src/", and its entry
      // "a.c" becomes "src/a.c".
      QOB_CHECK(collect_entries(subtree.get(), entry.path + "/", depth + 1, listing));
    }
  }
  return {};
}

}  // namespace

bool is_safe_entry_name(std::string_view name, Host host) {
  // Windows drops the dots and spaces at the end of a name, and also knows ".git" by its short name.
  const std::string stem = to_lower(trim_end(name, ". "));
  // ".GIT. " is reduced to ".git" and refused on every host. A name of dots and spaces alone has
  // an empty stem, which this last test refuses for Windows.
  return is_plain_name(name) && stem != ".git" && stem != "git~1" && !(host == Host::Windows && stem.empty());
}

Result<TreeListing> list_tree(const Repository& repository, const git_oid& commit) {
  QOB_TRY(const auto tree, repository.tree_of(commit));
  TreeListing listing;
  QOB_CHECK(collect_entries(tree.get(), "", 0, listing));
  return listing;
}

}  // namespace qob
