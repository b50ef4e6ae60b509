#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <utility>

#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

/// Runs once, in the next claim's lock of its file: between its opening of the file and its lock, a moment that
/// threads meet too seldom to show what a claim does there.
std::function<void()> before_a_lock;
std::atomic<bool> before_a_lock_armed = false;

}  // namespace
}  // namespace qob

// Comes before the C library's own for every call in this program.
extern "C" int flock(int handle, int operation) noexcept {
  if ((operation & LOCK_EX) != 0 && qob::before_a_lock_armed.exchange(false)) {
    std::exchange(qob::before_a_lock, {})();
  }
  return static_cast<int>(::syscall(SYS_flock, handle, operation));
}

namespace qob {
namespace {

TEST(PosixWorkClaim, AFileThatItsHolderTookAwayAfterTheTakerOpenedItIsNoClaim) {
  const test::Scratch scratch;
  const Path place = scratch / "compiler-14.2.0";
  std::optional holder = WorkClaim::take(place, ClaimKind::Tool, {}, {}).value();
  // The taker has opened the holder's file, and locks it once the holder has let go and taken it away.
  before_a_lock = [&] { holder.reset(); };
  before_a_lock_armed = true;
  const auto taker = WorkClaim::try_take(place, ClaimKind::Tool);
  ASSERT_FALSE(before_a_lock_armed);
  ASSERT_OK(taker);
  ASSERT_TRUE(*taker);

  // Its claim is on the file that bears the name now, which a third one finds.
  EXPECT_TRUE(exists(WorkClaim::lock_file(place, ClaimKind::Tool)));
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());
}

}  // namespace
}  // namespace qob
