#include "git/builtin/libgit2.hpp"

#include "base/text.hpp"
#include "git/builtin/http_transport.hpp"

namespace qob {
namespace {

constexpr std::size_t kPackWindowSize = std::size_t{8} << 20;
constexpr std::size_t kMappedPackLimit = std::size_t{48} << 20;
constexpr std::size_t kShortIdLength = 7;

Result<void> initialise() {
  QOB_CHECK(git_result(git_libgit2_init()));
  // The check guards against hooks and commands in another user's configuration, and nothing here runs any.
  git_libgit2_opts(GIT_OPT_SET_OWNER_VALIDATION, 0);
  // An object gets its id by being hashed as it arrives; hashing it again at each read would prove nothing new.
  git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
  // By default whole packs are mapped, and memory would grow with the repository.
  git_libgit2_opts(GIT_OPT_SET_MWINDOW_SIZE, kPackWindowSize);
  git_libgit2_opts(GIT_OPT_SET_MWINDOW_MAPPED_LIMIT, kMappedPackLimit);
  return register_http_transport();
}

}  // namespace

Result<void> start_libgit2() {
  static const Result<void> started = initialise();
  return started;
}

Result<void> git_result(int code) {
  if (code >= 0) {
    return {};
  }
  const git_error* last = git_error_last();
  return fail(Error{.message = last ? to_valid_utf8(trim(last->message)) : fmt::format("libgit2 error {}", code),
                    .kind = code == GIT_ENOTFOUND ? ErrorKind::NotFound : ErrorKind::Other});
}

Result<git_oid> parse_object_id(const std::string& text) {
  if (text.size() != GIT_OID_SHA1_HEXSIZE) {
    return fail("an object id has {} hexadecimal digits, not {}", GIT_OID_SHA1_HEXSIZE, text.size());
  }
  git_oid id;
  QOB_CHECK(git_result(git_oid_fromstr(&id, text.c_str())));
  return id;
}

std::string full_id(const git_oid& id) {
  return git_oid_tostr_s(&id);
}

std::string short_id(const git_oid& id) {
  return full_id(id).substr(0, kShortIdLength);
}

}  // namespace qob
