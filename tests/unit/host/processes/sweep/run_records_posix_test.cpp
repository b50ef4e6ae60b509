#include "host/processes/sweep/run_records_posix.hpp"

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
  return std::string(trim(read_file("/proc/sys/kernel/random/boot_id").value()));
}

TEST(PosixRunRecords, TheFolderIsMadeForThisUserAloneAndHoldsTheRecordsOfThisBootOnly) {
  const test::Scratch scratch;
  const Path home = scratch / "state";
  EXPECT_EQ(RunRecords::open(home, false).error().kind, ErrorKind::NotFound);
  ASSERT_OK(RunRecords::open(home, true));
  for (const auto& folder : {home, home / "qob", home / "qob/runs", home / "qob/runs" / boot_id()}) {
    EXPECT_EQ(file_status(folder)->mode & 0777, 0700) << folder.text();
  }

  const Path earlier = scratch.write("state/qob/runs/an-earlier-boot/1:2:3").parent();
  const auto records = RunRecords::open(home, true);
  ASSERT_OK(records);
  EXPECT_FALSE(exists(earlier));
  EXPECT_OK(records->add("1:2:3"));
  EXPECT_EQ(records->add("1:2:3").error().kind, ErrorKind::AlreadyExists);
  EXPECT_TRUE(records->holds("1:2:3"));
  EXPECT_EQ(RunRecords::open(home, false)->names(), Strings{"1:2:3"});
  records->remove("1:2:3");
  EXPECT_FALSE(records->holds("1:2:3"));
}

TEST(PosixRunRecords, AFolderThatOthersCouldChangeIsRefusedWithTheCause) {
  struct Case {
    const char* fault;
    std::function<void(const Path& home)> make;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"qob is a link",
       [](const Path& home) {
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
      {"its group may write in the state home", [](const Path& home) { ASSERT_OK(set_mode(home, 0770)); },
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
    EXPECT_THAT(test::error_of(RunRecords::open(home, true)), testing::HasSubstr(cause));
    EXPECT_THAT(test::error_of(RunRecords::open(home, false)), testing::HasSubstr(cause));
  }
}

TEST(PosixRunRecords, TheStateHomeMayBeALinkToAFolderOfThisUsersButNotOfAnothers) {
  const test::Scratch scratch;
  ASSERT_OK(create_directory(scratch / "real", 0700));
  ASSERT_OK(create_link((scratch / "real").text(), scratch / "state"));
  EXPECT_OK(RunRecords::open(scratch / "state", true));
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  ASSERT_EQ(::chown((scratch / "real").text().c_str(), 65534, 65534), 0);
  EXPECT_THAT(test::error_of(RunRecords::open(scratch / "state", false)),
              testing::HasSubstr("belongs to another user"));
}

TEST(PosixRunRecords, ARecordNamesTheRunsChildrenAndWhetherItEndedAndPassesOverWhatItDoesNotUnderstand) {
  const auto record =
      posix::parse_run_record("child 12 345\nchild 0 1\nchild 7\nchild x 1\nended later\nchild 13 346\n");
  EXPECT_EQ(record.children, (std::vector<posix::RecordedProcess>{{12, 345}, {13, 346}}));
  EXPECT_FALSE(record.ended);
  EXPECT_TRUE(posix::parse_run_record("child 12 345\nended\n").ended);
}

}  // namespace
}  // namespace qob
