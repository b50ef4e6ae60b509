/*
 * Builds the error for a lock path that something other than a plain file occupies, translating
 * the kind found before it goes into the translated message.
 */
#include "host/claims/lock_file.hpp"

#include "base/translate.hpp"

namespace qob {
namespace {

std::string_view key_of(NotALockFile found) {
  switch (found) {
    case NotALockFile::Directory: return "claims.found.directory";
    case NotALockFile::Link: return "claims.found.link";
    case NotALockFile::Pipe: return "claims.found.pipe";
    case NotALockFile::Socket: return "claims.found.socket";
    case NotALockFile::Device: return "claims.found.device";
  }
  // Only a value outside the enumerators gets here, as each of them returns above.
  return "claims.found.device";
}

}  // namespace

Error not_a_lock_file(const Path& lock, NotALockFile found) {
  return {translate("claims.not_a_lock_file", {{"path", lock}, {"found", translate(key_of(found))}}),
          ErrorKind::InvalidInput};
}

}  // namespace qob
