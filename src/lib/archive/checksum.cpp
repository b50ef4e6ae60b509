#include "archive/checksum.hpp"

#include "base/sha256.hpp"
#include "host/file.hpp"
#include "host/files.hpp"

namespace qob {

Result<bool> verify_file_checksum(std::string_view expected, const Path& file) {
  if (!exists(file)) {
    return false;
  }
  QOB_TRY(auto opened, File::open(file));
  Sha256 digest;
  QOB_CHECK(opened.read_pieces([&](std::string_view piece) {
    digest.update(piece);
    return Result<void>();
  }));
  return digest.finish() == expected;
}

}  // namespace qob
