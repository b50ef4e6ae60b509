#include "archive/checksum.hpp"

#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(Checksum, OnlyTheLowerCaseDigestOfAllTheBytesMatches) {
  const std::string digest = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
  const test::Scratch scratch;
  const auto file = scratch.write("file", std::string(1'000'000, 'a'));
  EXPECT_TRUE(verify_file_checksum(digest, file).value());
  EXPECT_FALSE(verify_file_checksum(to_upper(digest), file).value());
  EXPECT_FALSE(verify_file_checksum(digest, scratch / "missing").value());
  EXPECT_NE(test::error_of(verify_file_checksum(digest, scratch.path())), test::kNoError);
}

}  // namespace
}  // namespace qob
