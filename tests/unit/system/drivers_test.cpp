#include "support/results.hpp"
#include "system/drivers/inf_file.hpp"

namespace qob::test {
namespace {

TEST(DriverStore, ASuccessIsOneWhateverTheLastErrorSays) {
  EXPECT_EQ(describe_reply({.succeeded = true}).value_or(""), "Ok");
  EXPECT_EQ(describe_reply({.succeeded = true, .last_error = 5, .stored_as = "oem7.inf"}).value_or(""),
            "Ok -> oem7.inf");
}

TEST(DriverStore, AFailureNamesItsReason) {
  const auto known = describe_reply({.last_error = 80, .stored_as = "oem7.inf"});
  ASSERT_EQ(error_of(known), "Already installed -> oem7.inf");
  EXPECT_EQ(known.error().kind, ErrorKind::AlreadyExists);
  EXPECT_EQ(error_of(describe_reply({.last_error = 2})), "File not found");
  EXPECT_EQ(error_of(describe_reply({.last_error = 0xE000'022F})), "Exit codes: 0, 3758096943");
}

}  // namespace
}  // namespace qob::test
