#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <stop_token>
#include <thread>

#include "call_hooks_posix.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "support/eventually.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using test::Moment;

// The bytes of a lock file that a run that looks at the claim, and one that holds it, lock to tell each other apart.
constexpr off_t kLookingByte = 0;
constexpr off_t kHoldingByte = 1;

struct flock byte_lock(off_t byte, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_start = byte;
  lock.l_len = 1;
  return lock;
}

File open_for_reading(const Path& lock) {
  return File(::open(lock.text().c_str(), O_RDONLY | O_CLOEXEC));
}

/// Whether another handle, of this process or another, has marked the lock file at `byte`. `witness` is a handle of
/// the file, which may have lost its name.
bool is_marked(const File& witness, off_t byte) {
  auto query = byte_lock(byte, F_WRLCK);
  return ::fcntl(static_cast<int>(witness.native()), F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
}

class PosixWorkClaim : public testing::Test {
 protected:
  ~PosixWorkClaim() override { test::drop_hooks(); }

  const test::Scratch scratch;
  const Path place = scratch / "compiler-14.2.0";
  const Path lock = WorkClaim::lock_file(place, ClaimKind::Tool);

  /// What a run that was killed as it held the claim leaves.
  void leave_lock_file() const { scratch.write(lock.name()); }
};

TEST_F(PosixWorkClaim, AFileThatItsHolderTookAwayAfterTheTakerOpenedItIsNoClaim) {
  std::optional holder = WorkClaim::take(place, ClaimKind::Tool, {}, {}).value();
  // The taker has opened the holder's file, and locks it once the holder has let go and taken it away.
  test::at_next_flock(LOCK_EX, Moment::Before, [&] { holder.reset(); });
  const auto taker = WorkClaim::try_take(place, ClaimKind::Tool);
  ASSERT_TRUE(test::hooks_ran());
  ASSERT_OK(taker);
  ASSERT_TRUE(*taker);

  // Its claim is on the file that bears the name now, which a third one finds.
  EXPECT_TRUE(exists(lock));
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());
}

// The taking away of a file that a killed holder left holds the lock for a moment, as a look does: a claim that meets
// it then tries again, rather than count the claim held, and has it once the file has gone.
TEST_F(PosixWorkClaim, AClaimThatMeetsTheTakingAwayOfALeftFileHasItOnceTheFileHasGone) {
  std::atomic<bool> tried_again = false;
  std::atomic<bool> taken_away = false;
  std::optional<Result<std::optional<WorkClaim>>> claim;
  std::jthread taker;
  leave_lock_file();
  test::at_next_flock(LOCK_EX, Moment::After, [&] {
    // The taking away holds the lock and its mark until the taker has found it so and tries again.
    test::at_next_flock(LOCK_EX, Moment::After, [&] {
      test::at_next_flock(LOCK_EX, Moment::Before, [&] {
        tried_again = true;
        EXPECT_TRUE(test::eventually([&] { return taken_away.load(); }));
      });
    });
    taker = std::jthread([&] { claim = WorkClaim::try_take(place, ClaimKind::Tool); });
    EXPECT_TRUE(test::eventually([&] { return tried_again.load(); }));
  });
  WorkClaim::take_away_if_abandoned(place, ClaimKind::Tool);
  taken_away = true;
  taker.join();
  EXPECT_TRUE(test::hooks_ran());
  ASSERT_TRUE(claim);
  ASSERT_OK(*claim);
  EXPECT_TRUE(**claim);
  EXPECT_TRUE(exists(lock));
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());
}

// Another run took away the left file after this one opened it, and a new holder made its own under the name: the
// taking away locks a file without a name, and must leave the holder's.
TEST_F(PosixWorkClaim, TheTakingAwayOfALeftFileLeavesTheFileOfAHolderThatCameMeanwhile) {
  std::optional<WorkClaim> holder;
  leave_lock_file();
  test::at_next_flock(LOCK_EX, Moment::Before, [&] {
    ASSERT_OK(remove_file(lock));
    holder = WorkClaim::take(place, ClaimKind::Tool, {}, {}).value();
  });
  WorkClaim::take_away_if_abandoned(place, ClaimKind::Tool);
  ASSERT_TRUE(test::hooks_ran());
  ASSERT_TRUE(holder);

  EXPECT_TRUE(exists(lock));
  EXPECT_TRUE(WorkClaim::is_held(place, ClaimKind::Tool));
}

TEST_F(PosixWorkClaim, AClaimThatAHolderHasIsFoundHeldAtItsFirstTry) {
  const auto holder = WorkClaim::take(place, ClaimKind::Tool, {}, {});
  ASSERT_OK(holder);
  const int before = test::exclusive_flocks();
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());
  EXPECT_TRUE(WorkClaim::is_held(place, ClaimKind::Tool));
  EXPECT_EQ(test::exclusive_flocks() - before, 2);
}

TEST_F(PosixWorkClaim, ALookMarksTheFileWhileItHoldsTheLockAndLetsGoOfTheLockFirst) {
  const auto looks = {
      +[](const Path& place) { EXPECT_FALSE(WorkClaim::is_held(place, ClaimKind::Tool)); },
      +[](const Path& place) { WorkClaim::take_away_if_abandoned(place, ClaimKind::Tool); },
  };
  for (const auto look : looks) {
    leave_lock_file();
    const File witness = open_for_reading(lock);
    bool marked_as_locked = false;
    bool marked_as_unlocked = false;
    test::at_next_flock(LOCK_EX, Moment::After, [&] {
      marked_as_locked = is_marked(witness, kLookingByte);
      // The next is armed once this one has run: so the look lets go of its lock, and only then of its mark.
      test::at_next_flock(LOCK_UN, Moment::After, [&] { marked_as_unlocked = is_marked(witness, kLookingByte); });
    });
    look(place);
    EXPECT_TRUE(test::hooks_ran());
    EXPECT_TRUE(marked_as_locked);
    EXPECT_TRUE(marked_as_unlocked);
    EXPECT_FALSE(is_marked(witness, kLookingByte) || is_marked(witness, kHoldingByte));
  }
}

// A look whose run was stopped at that moment, or anybody who can read the file and locks it as a look does.
TEST_F(PosixWorkClaim, ALookThatStaysIsWaitedForAsAHolderIsUntilTheStop) {
  std::stop_source stop;
  std::atomic<bool> told = false;
  std::atomic<bool> ended = false;
  // Joined once the look has ended, however the test ends.
  std::jthread waiting;
  leave_lock_file();
  const File look = open_for_reading(lock);
  auto mark = byte_lock(kLookingByte, F_RDLCK);
  ASSERT_EQ(::fcntl(static_cast<int>(look.native()), F_OFD_SETLK, &mark), 0);
  ASSERT_EQ(::flock(static_cast<int>(look.native()), LOCK_EX | LOCK_NB), 0);

  waiting = std::jthread([&] {
    EXPECT_FALSE(WorkClaim::take(
        place, ClaimKind::Tool, [&] { told = true; }, stop.get_token()));
    ended = true;
  });
  ASSERT_TRUE(test::eventually([&] { return told.load(); }));
  stop.request_stop();
  ASSERT_TRUE(test::eventually([&] { return ended.load(); }));
  EXPECT_FALSE(WorkClaim::try_take(place, ClaimKind::Tool).value());
  EXPECT_TRUE(WorkClaim::is_held(place, ClaimKind::Tool));
}

TEST_F(PosixWorkClaim, ALockFileIsMadeOnlyWhereNothingTookItsNameFirst) {
  const Path elsewhere = scratch / "elsewhere";
  const auto take_the_name = {
      +[](const Path& lock, const Path& elsewhere) {
        ASSERT_EQ(::symlink(elsewhere.text().c_str(), lock.text().c_str()), 0);
      },
      +[](const Path& lock, const Path&) { ASSERT_EQ(::mkfifo(lock.text().c_str(), 0644), 0); },
  };
  for (const auto taken : take_the_name) {
    // Between the look that found nothing there and the making of the file.
    test::before_next_open(
        [&](std::string_view path, int flags) { return path == lock.text() && (flags & O_CREAT) != 0; },
        [&] { taken(lock, elsewhere); });
    const auto claim = WorkClaim::try_take(place, ClaimKind::Tool);
    EXPECT_TRUE(test::hooks_ran());
    ASSERT_FALSE(claim);
    EXPECT_EQ(claim.error().kind, ErrorKind::InvalidInput);
    EXPECT_FALSE(exists(elsewhere));
    ASSERT_OK(remove_file(lock));
  }
}

TEST_F(PosixWorkClaim, WhatTakesTheNameOfALockFileAfterItsLookIsLookedAtAgain) {
  leave_lock_file();
  // Between the look at a plain file and its opening for the lock.
  test::before_next_open([&](std::string_view path, int flags) { return path == lock.text() && (flags & O_PATH) == 0; },
                         [&] {
                           ASSERT_OK(remove_file(lock));
                           ASSERT_OK(create_directory(lock, 0755));
                         });
  const auto claim = WorkClaim::try_take(place, ClaimKind::Tool);
  EXPECT_TRUE(test::hooks_ran());
  ASSERT_FALSE(claim);
  EXPECT_EQ(claim.error().kind, ErrorKind::InvalidInput);
  EXPECT_TRUE(is_directory(lock));
}

TEST_F(PosixWorkClaim, ALockFileThatAKilledRunLeftServesWithoutProc) {
  const test::ProcHidden hidden;
  leave_lock_file();
  EXPECT_FALSE(WorkClaim::is_held(place, ClaimKind::Tool));
  {
    const auto claim = WorkClaim::try_take(place, ClaimKind::Tool);
    ASSERT_OK(claim);
    ASSERT_TRUE(*claim);
    EXPECT_TRUE(WorkClaim::is_held(place, ClaimKind::Tool));
  }
  EXPECT_FALSE(exists(lock));
  leave_lock_file();
  WorkClaim::take_away_if_abandoned(place, ClaimKind::Tool);
  EXPECT_FALSE(exists(lock));
}

}  // namespace
}  // namespace qob
