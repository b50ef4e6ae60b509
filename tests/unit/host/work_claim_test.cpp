#include "host/claims/work_claim.hpp"

#include <atomic>
#include <chrono>
#include <thread>

#include "host/files.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(WorkClaim, AnotherWaitsUntilItEndsSaysSoOnceAndNothingIsLeft) {
  const test::Scratch scratch;
  const Path place = scratch / "compiler-14.2.0";
  auto first = WorkClaim::take(place, ClaimKind::Tool, {}, {});
  ASSERT_OK(first);
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());

  std::atomic<int> told = 0;
  std::atomic<bool> taken = false;
  std::jthread second([&] {
    EXPECT_OK(WorkClaim::take(place, ClaimKind::Tool, [&] { ++told; }, {}));
    taken = true;
  });
  while (told == 0) {
    std::this_thread::yield();
  }
  // For the second to look again a few times: it says so only the first time.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(taken);
  first = fail("let go");
  second.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(list_directory(scratch.path()).value().empty());
}

TEST(WorkClaim, AStopEndsTheWait) {
  const test::Scratch scratch;
  const auto held = WorkClaim::take(scratch / "archive.zip", ClaimKind::Download, {}, {});
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(WorkClaim::take(scratch / "archive.zip", ClaimKind::Download, {}, stop.get_token()));
  EXPECT_FALSE(WorkClaim::take(scratch / "missing/archive.zip", ClaimKind::Download, {}, {}));
}

}  // namespace
}  // namespace qob
