#include "host/claims/work_claim.hpp"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "host/files.hpp"
#include "support/eventually.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(WorkClaim, AnotherWaitsUntilItEndsSaysSoOnceAndNothingIsLeft) {
  const test::Scratch scratch;
  const Path place = scratch / "compiler-14.2.0";
  // Joined last, once every claim of the test has ended, however the test ends.
  std::jthread second;
  auto first = WorkClaim::take(place, ClaimKind::Tool, {}, {});
  ASSERT_OK(first);
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());

  std::atomic<int> told = 0;
  std::atomic<bool> taken = false;
  second = std::jthread([&] { taken = WorkClaim::take(place, ClaimKind::Tool, [&] { ++told; }, {}).has_value(); });
  ASSERT_TRUE(test::eventually([&] { return told > 0; }));
  // For the second to look again a few times: it says so only the first time.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(taken);
  first = fail("let go");
  ASSERT_TRUE(test::eventually([&] { return taken.load(); }));
  second.join();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(list_directory(scratch.path()).value().empty());
}

TEST(WorkClaim, ClaimsOfOtherKindsOnOnePlaceNeverMeet) {
  const test::Scratch scratch;
  // A tool's archive without an extension, downloaded into the tools folder, is named like the tool's place.
  const Path place = scratch / "alpha-1.2.3";
  const auto tool = WorkClaim::take(place, ClaimKind::Tool, {}, {});
  ASSERT_OK(tool);
  for (const auto kind : {ClaimKind::Download, ClaimKind::Prerequisite, ClaimKind::Environment}) {
    EXPECT_TRUE(WorkClaim::try_take(place, kind).value());
    EXPECT_NE(WorkClaim::lock_file(place, kind), WorkClaim::lock_file(place, ClaimKind::Tool));
  }
  // Nor does a place whose name ends like a kind's.
  EXPECT_TRUE(WorkClaim::try_take(scratch / "alpha-1.2.3.tool", ClaimKind::Tool).value());
}

TEST(WorkClaim, AFolderThatAnotherRunTakesAwayMeanwhileIsMadeAgain) {
  const test::Scratch scratch;
  const Path archive = scratch / "dist/archive.zip";
  ASSERT_OK(create_directories(archive.parent()));
  auto held = WorkClaim::take(archive, ClaimKind::Download, {}, {});
  int told = 0;
  // The holder lets go as the other begins to wait, and its clean-up takes the folder away, empty now.
  const auto cleaned_up_meanwhile = [&] {
    ++told;
    held = fail("let go");
    ASSERT_OK(remove_empty_directory(archive.parent()));
  };
  EXPECT_OK(WorkClaim::take_remaking_folder(archive, ClaimKind::Download, cleaned_up_meanwhile, {}));
  EXPECT_EQ(told, 1);
}

TEST(WorkClaim, OneHolderAtATimeWhileHoldersLetGoAndOthersLookAndTakeAwayLeftFiles) {
  const test::Scratch scratch;
  const Path place = scratch / "compiler-14.2.0";
  std::atomic<int> holding = 0;
  std::atomic<bool> shared = false;
  std::atomic<bool> done = false;
  {
    // Each holds the claim a moment, while the others try it and the looks and take-aways go on.
    const auto taking = [&] {
      for (int had = 0; had < 200;) {
        if (const auto claim = WorkClaim::try_take(place, ClaimKind::Tool); claim && *claim) {
          ++had;
          shared = shared || ++holding > 1;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --holding;
        }
      }
    };
    const std::jthread looking([&] {
      while (!done) {
        (void)WorkClaim::is_held(place, ClaimKind::Tool);
        WorkClaim::take_away_if_abandoned(place, ClaimKind::Tool);
      }
    });
    std::vector<std::jthread> runs;
    for (int run = 0; run < 3; ++run) {
      runs.emplace_back(taking);
    }
    runs.clear();
    done = true;
  }
  EXPECT_FALSE(shared);
}

TEST(WorkClaim, AStopEndsTheWait) {
  const test::Scratch scratch;
  std::jthread waiting;
  const auto held = WorkClaim::take(scratch / "archive.zip", ClaimKind::Download, {}, {});
  std::stop_source stop;
  std::atomic<bool> told = false;
  std::atomic<bool> ended = false;
  waiting = std::jthread([&] {
    EXPECT_FALSE(WorkClaim::take(
        scratch / "archive.zip", ClaimKind::Download, [&] { told = true; }, stop.get_token()));
    ended = true;
  });
  ASSERT_TRUE(test::eventually([&] { return told.load(); }));
  stop.request_stop();
  EXPECT_TRUE(test::eventually([&] { return ended.load(); }));
  EXPECT_FALSE(WorkClaim::take(scratch / "missing/archive.zip", ClaimKind::Download, {}, {}));
}

}  // namespace
}  // namespace qob
