/*
 * Checks that runs working on the same checkout keep each other out. A checkout and the
 * installations file together give one claim place, a claims object holds the lock there until it
 * is destroyed or replaced, and a separate look tells whether somebody holds it. Two claims
 * objects in one process stand for two runs here. The tests cover the spelling of paths, locks
 * left behind, claims made at the same time, and a wait that is called off.
 */
#include "registry/installation_claim.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "fixture.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/path_forms.hpp"
#include "host/place_comparison.hpp"
#include "host/processes/work_stop.hpp"

namespace qob::test {
namespace {

using testing::StartsWith;

class InstallationClaim : public RegistryTest {
 protected:
  Path checkout = scratch / "a/qev-orvik";
};

TEST_F(InstallationClaim, OneCheckoutHasOnePlaceHoweverItIsSpelled) {
  scratch.write("a/qev-orvik/file");
  Strings spellings = {(scratch / "a/../a/qev-orvik").text(), (scratch / "a/./qev-orvik").text()};
  if (on_windows()) {
    // On Windows a difference in case has to give the same place; elsewhere a link to the folder
    // `a` has to.
    spellings.push_back(to_lower(checkout.text()));
  } else {
    ASSERT_OK(create_link("a", scratch / "link"));
    spellings.push_back((scratch / "link/qev-orvik").text());
  }
  const Path place = installation_claim_place(checkout, file).value();
  // The place lies in the folder of the installations file, so runs that share the file meet
  // there.
  EXPECT_EQ(place.parent(), as_on_disk(file.parent()).value());
  for (const auto& spelling : spellings) {
    EXPECT_EQ(installation_claim_place(spelling, file).value(), place) << spelling;
  }
  // Nor does its absence change it: an installation claims its checkout before it is there.
  EXPECT_EQ(installation_claim_place(scratch / "b/../a/qev-orvik", file).value(), place);
  EXPECT_NE(installation_claim_place(scratch / "b/qev-orvik", file).value(), place);
}

TEST_F(InstallationClaim, OnWindowsCaseInAnyScriptLeavesTheClaimAsItLeavesThePlace) {
  // Letters beyond ASCII, which a lowering of plain Latin letters would miss. Two runs could then
  // hold separate claims on one checkout.
  const std::pair<std::string, std::string> spellings[] = {{"Ärger", "ärger"}, {"ΣΟΦΊΑ", "σοφία"}, {"ДОМ", "дом"}};
  for (const auto& [one, other] : spellings) {
    const Path left = scratch / one / "qev-orvik";
    const Path right = scratch / other / "qev-orvik";
    // Neither is there yet, as where a new installation goes.
    ASSERT_EQ(is_same_place(left, right), on_windows()) << one;
    EXPECT_EQ(installation_claim_place(left, file).value() == installation_claim_place(right, file).value(),
              on_windows())
        << one;
  }
}

TEST_F(InstallationClaim, AnotherRunIsRefusedWhileTheHolderTakesItAgain) {
  InstallationClaims holder;
  ASSERT_OK(holder.take(checkout, file, WhenClaimed::Refuse));
  // The same object may take a checkout again, under another spelling too, without being refused
  // by its own lock.
  ASSERT_OK(holder.take(scratch / "a/../a/qev-orvik", file, WhenClaimed::Refuse));

  InstallationClaims other;
  EXPECT_THAT(error_of(other.take(scratch / "a/./qev-orvik", file, WhenClaimed::Refuse)),
              StartsWith("another run of qob is installing, repairing, renaming or removing the installation at"));
  EXPECT_OK(other.take(scratch / "b/qev-orvik", file, WhenClaimed::Refuse));

  // Assigning an empty object gives up the claims. This has to come before the waiting take, which
  // runs on the same thread and would otherwise wait for a release that cannot come.
  holder = InstallationClaims();
  EXPECT_OK(other.take(checkout, file, WhenClaimed::Wait));
}

TEST_F(InstallationClaim, ALockThatAKilledRunLeftGoesWithTheNextClaim) {
  if (on_windows()) {
    GTEST_SKIP() << "Windows deletes a lock file as its holder ends, however it ends";
  }
  // A lock file that nobody holds, at the place of checkout `b`, stands for what a killed run
  // leaves.
  const Path left =
      WorkClaim::lock_file(installation_claim_place(scratch / "b/qev-orvik", file).value(), ClaimKind::Installation);
  scratch.write("registry/" + left.name());
  InstallationClaims claims;
  // Claims checkout `a`, not `b`: taking a claim also clears the unheld locks of other checkouts
  // in the folder.
  ASSERT_OK(claims.take(checkout, file, WhenClaimed::Refuse));
  EXPECT_FALSE(exists(left));
}

TEST_F(InstallationClaim, ALookSeesTheClaimByAnySpellingWhileItIsHeldAndNotOnceItEnds) {
  // As the window's list of unfinished installations looks, to tell live work from what a killed run left.
  EXPECT_FALSE(another_run_holds(checkout, file));
  {
    // The claim ends with this scope, and the same question then has to be answered with no.
    InstallationClaims holder;
    ASSERT_OK(holder.take(checkout, file, WhenClaimed::Refuse));
    EXPECT_TRUE(another_run_holds(scratch / "a/./qev-orvik", file));
    EXPECT_FALSE(another_run_holds(scratch / "b/qev-orvik", file));
  }
  EXPECT_FALSE(another_run_holds(checkout, file));
}

TEST_F(InstallationClaim, NeitherALookNorTheTakingAwayOfLeftLocksFailsAnotherRunsClaim) {
  const Path mine = scratch / "b/qev-orvik";
  std::atomic<bool> done = false;
  std::atomic<int> refused = 0;
  {
    // Each claim takes away the locks that nobody holds, the other's among them, and the window looks at both.
    const auto claiming = [&](const Path& checkout) {
      // Whichever side finishes its rounds first sets `done`, which ends the other side and the
      // looking thread as well, so they overlap for as long as the test runs.
      for (int round = 0; round < 3000 && !done; ++round) {
        InstallationClaims claims;
        // The two sides claim different checkouts, so a refusal can only come from a look or a
        // clean-up that touched a lock at the wrong moment. The object is destroyed in each round,
        // so the lock is taken and given up again and again.
        refused += claims.take(checkout, file, WhenClaimed::Refuse) ? 0 : 1;
      }
      done = true;
    };
    const std::jthread looking([&] {
      while (!done) {
        (void)another_run_holds(checkout, file);
        (void)another_run_holds(mine, file);
      }
    });
    const std::jthread other([&] { claiming(checkout); });
    // This thread is the second claimant. The jthreads join at the end of the block, so `refused`
    // is read after they have stopped.
    claiming(mine);
  }
  EXPECT_EQ(refused, 0);
}

TEST_F(InstallationClaim, AWaitEndsWithTheWorkThatItIsPartOf) {
  InstallationClaims holder;
  ASSERT_OK(holder.take(checkout, file, WhenClaimed::Refuse));
  const auto stop = WorkStop::inside_current();
  auto waiting = std::async(std::launch::async, [&] {
    // Puts the wait on this other thread under `stop`; the claim itself is given no handle to it.
    const WorkingUnder under(stop);
    InstallationClaims waiter;
    return waiter.take(checkout, file, WhenClaimed::Wait);
  });
  // May come before the wait has begun or during it; the wait has to end either way.
  stop->call_off();
  const bool ended = waiting.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Released before the checks, so that a wait which missed the stop can still finish. Otherwise
  // `get` would block and the test would hang where it should fail.
  holder = InstallationClaims();
  EXPECT_TRUE(ended) << "the wait went on after its work was called off";
  EXPECT_EQ(error_of(waiting.get()), "Stopped while waiting for another run of qob");
}

}  // namespace
}  // namespace qob::test
