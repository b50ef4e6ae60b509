/*
 * Checks the folder of run records on a real file system: how `open` makes it, when it clears away
 * the folders of other boots, and which states of the path it refuses. The records lie in
 * `qob/runs/<boot id>` below the state home, and the tests prepare or spoil parts of that chain by
 * hand before they open it. The second argument of `open` decides whether it may create and clean
 * up; without it, a missing folder is a NotFound error.
 */
#include "host/processes/sweep/run_records_posix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "host/files.hpp"
#include "host/trees.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

using posix::RunRecords;

std::string boot_id() {
  // The kernel ends the value with a newline, which must not become part of a folder name.
  return std::string(trim(read_file("/proc/sys/kernel/random/boot_id").value()));
}

/// As a folder or record left from before this boot, or by another machine that has not written there since.
void make_old(const Path& path) {
  // Access and modification time, both one second after the epoch and so before any boot.
  const timespec times[2] = {{.tv_sec = 1, .tv_nsec = 0}, {.tv_sec = 1, .tv_nsec = 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.text().c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path.text();
}

TEST(PosixRunRecords, TheFolderIsMadeForThisUserAloneAndHoldsTheRecordsOfThisBoot) {
  const test::Scratch scratch;
  const Path home = scratch / "state";
  EXPECT_EQ(RunRecords::open(home, false).error().kind, ErrorKind::NotFound);
  ASSERT_OK(RunRecords::open(home, true));
  for (const auto& folder : {home, home / "qob", home / "qob/runs", home / "qob/runs" / boot_id()}) {
    // The mask drops the file type and leaves the permission bits; each level, the state home
    // included, is closed to group and others.
    EXPECT_EQ(file_status(folder)->mode & 0777, 0700) << folder.text();
  }

  const auto records = RunRecords::open(home, true);
  ASSERT_OK(records);
  EXPECT_OK(records->add("1:2:3"));
  // Adding is exclusive: a name that is already there is an error, not a shared record.
  EXPECT_EQ(records->add("1:2:3").error().kind, ErrorKind::AlreadyExists);
  EXPECT_TRUE(records->holds("1:2:3"));
  // A second handle lists the record, so it is on disk and not just remembered by the first.
  EXPECT_EQ(RunRecords::open(home, false)->names(), Strings{"1:2:3"});
  EXPECT_OK(records->append("1:2:3", "ended\n"));
  EXPECT_TRUE(records->read("1:2:3")->ended);
  EXPECT_OK(records->remove("1:2:3"));
  EXPECT_FALSE(records->holds("1:2:3"));
  EXPECT_EQ(records->remove("1:2:3").error().kind, ErrorKind::NotFound);
}

TEST(PosixRunRecords, TheRecordsOfAnotherBootGoOnlyOnceNothingInThemWasWrittenSinceThisOneBegan) {
  const test::Scratch scratch;
  const Path home = scratch / "state";
  const Path earlier = scratch.write("state/qob/runs/an-earlier-boot/1:2:3").parent();
  make_old(earlier / "1:2:3");
  // The folder is aged after its record, since creating a file in it sets the folder's own time to
  // now.
  make_old(earlier);
  // Another machine that mounts the same home, whose run began before this machine and wrote since.
  const Path other = scratch.write("state/qob/runs/another-machine/4:5:6").parent();
  make_old(other);
  // The reverse of the case above: here the record is old and the folder is fresh. One recent time
  // of either kind is enough to keep both.
  const Path ending = scratch.write("state/qob/runs/a-machine-ending-a-run/7:8:9").parent();
  make_old(ending / "7:8:9");
  // `scratch.write` made these folders without a chosen mode, and `open` refuses a chain that
  // others may write in.
  for (const auto& folder : {home, home / "qob", home / "qob/runs"}) {
    ASSERT_OK(set_mode(folder, 0700));
  }

  EXPECT_EQ(RunRecords::open(home, false).error().kind, ErrorKind::NotFound);
  // Opening without the right to create also removes nothing.
  EXPECT_TRUE(exists(earlier));
  ASSERT_OK(RunRecords::open(home, true));
  EXPECT_FALSE(exists(earlier));
  EXPECT_TRUE(exists(other / "4:5:6"));
  EXPECT_TRUE(exists(ending / "7:8:9"));
}

TEST(PosixRunRecords, AFolderThatOthersCouldChangeIsRefusedWithTheCause) {
  struct Case {
    const char* fault;
    std::function<void(const Path& home)> make;
    const char* cause;
  };
  // Each `make` spoils a chain that `open` has just built, and `cause` is a piece of the expected
  // message. The modes 0703 and 0757 both contain the write bit for others, which is 2 in the last
  // digit.
  const std::vector<Case> cases = {
      {"qob is a link",
       [](const Path& home) {
         // The content stays complete and reachable through the link, so it is the link itself
         // that is refused.
         ASSERT_OK(rename_path(home / "qob", home / "elsewhere"));
         ASSERT_OK(create_link("elsewhere", home / "qob"));
       },
       "qob is a link"},
      {"the boot folder is a link",
       [](const Path& home) {
         const Path boot = home / "qob/runs" / boot_id();
         ASSERT_OK(rename_path(boot, home / "elsewhere"));
         ASSERT_OK(create_link((home / "elsewhere").text(), boot));
       },
       "is a link"},
      {"others may write in runs", [](const Path& home) { ASSERT_OK(set_mode(home / "qob/runs", 0703)); },
       "others may write in"},
      {"others may write in the state home", [](const Path& home) { ASSERT_OK(set_mode(home, 0757)); },
       "others may write in"},
      {"the state home is a file",
       [](const Path& home) {
         ASSERT_OK(remove_tree(home));
         ASSERT_OK(write_file(home, ""));
       },
       "state is not a folder"},
  };
  for (const auto& [fault, make, cause] : cases) {
    SCOPED_TRACE(fault);
    const test::Scratch scratch;
    const Path home = scratch / "state";
    ASSERT_OK(RunRecords::open(home, true));
    make(home);
    // Both ways of opening report the cause; the right to create does not make `open` repair the
    // folder.
    EXPECT_THAT(test::error_of(RunRecords::open(home, true)), testing::HasSubstr(cause));
    EXPECT_THAT(test::error_of(RunRecords::open(home, false)), testing::HasSubstr(cause));
  }
}

TEST(PosixRunRecords, TheStateHomeMayBeALinkToAFolderOfThisUsersButNotOfAnothers) {
  const test::Scratch scratch;
  ASSERT_OK(create_directory(scratch / "real", 0700));
  ASSERT_OK(create_link((scratch / "real").text(), scratch / "state"));
  EXPECT_OK(RunRecords::open(scratch / "state", true));
  // Comes after the first half, so that an ordinary user still checks that a link to an own folder
  // works.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  ASSERT_EQ(::chown((scratch / "real").text().c_str(), 65534, 65534), 0);
  EXPECT_THAT(test::error_of(RunRecords::open(scratch / "state", false)),
              testing::HasSubstr("belongs to another user"));
}

TEST(PosixRunRecords, ARecordNamesTheRunsChildrenAndWhetherItEndedAndPassesOverWhatItDoesNotUnderstand) {
  // Passed over are id 0, a child without a start, an id that is no number, and `ended later`,
  // which is not the exact word. The valid child after them is still read.
  const auto record =
      posix::parse_run_record("child 12 345\nchild 0 1\nchild 7\nchild x 1\nended later\nchild 13 346\n");
  EXPECT_EQ(record.children, (std::vector<posix::RecordedProcess>{{12, 345}, {13, 346}}));
  EXPECT_FALSE(record.ended);
  EXPECT_TRUE(posix::parse_run_record("child 12 345\nended\n").ended);
}

}  // namespace
}  // namespace qob
