#pragma once

#include <git2.h>

#include <memory>
#include <string>

#include "base/result.hpp"

// libgit2's handles and return codes as owned values and results.
namespace qob {

/// Initialises the library at the first call, so that a command without git work never pays for it.
Result<void> start_libgit2();

/// A negative `code` gives the calling thread's last error.
Result<void> git_result(int code);

template <class Object, void (*kFree)(Object*)>
struct GitFree {
  void operator()(Object* object) const { kFree(object); }
};

template <class Object, void (*kFree)(Object*)>
using GitHandle = std::unique_ptr<Object, GitFree<Object, kFree>>;

using Commit = GitHandle<git_commit, git_commit_free>;
using Tree = GitHandle<git_tree, git_tree_free>;
using Reference = GitHandle<git_reference, git_reference_free>;
using Remote = GitHandle<git_remote, git_remote_free>;

/// Calls a function that hands out an object through its first parameter, and owns that object.
template <class Handle, class Function, class... Arguments>
Result<Handle> git_acquire(Function function, Arguments... arguments) {
  typename Handle::pointer object = nullptr;
  QOB_CHECK(git_result(function(&object, arguments...)));
  return Handle(object);
}

Result<git_oid> parse_object_id(const std::string& text);
/// 40 lower-case hexadecimal digits.
std::string full_id(const git_oid& id);
/// The first seven of them.
std::string short_id(const git_oid& id);

}  // namespace qob
