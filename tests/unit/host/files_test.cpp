/*
 * Runs the file operations that behave alike on every host against a fresh scratch folder: reading
 * and writing, error texts, copies, replacements, locks, backups and staged directories. Many
 * tests end by listing the scratch folder, because drafts, lock files and staging folders live
 * beside the file they serve and a forgotten one would show there. Replacements and staged
 * directories also sweep up what killed runs left, and a claim is what keeps a draft in use from
 * being swept.
 */
#include "host/files.hpp"

#include <algorithm>
#include <array>
#include <thread>

#include "host/backup.hpp"
#include "host/claims/directory_claim.hpp"
#include "host/claims/file_lock.hpp"
#include "host/file.hpp"
#include "host/trees.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

class Files : public testing::Test {
 protected:
  // Lists hidden entries as well, which is how a leftover draft is found. The tests compare the
  // result with lists in sorted order, so they rely on the order that list_directory gives.
  Strings names() const {
    Strings names;
    const auto entries = list_directory(scratch.path());
    for (const auto& entry : entries.value()) {
      names.push_back(entry.name);
    }
    return names;
  }

  test::Scratch scratch;
};

TEST_F(Files, LongPathsAndAnyLettersWork) {
  // The two folders alone make 301 characters, beyond the 260 of MAX_PATH on Windows, while each
  // single name stays within the usual limit of 255 bytes.
  const std::string relative = std::string(150, 'a') + "/" + std::string(150, 'b') + "/é 工具 😀";
  // The length is given because the text holds a NUL. Line ends and 0x1a would suffer in a Windows
  // text mode, and 0xff makes it invalid UTF-8, which read_text_file has to refuse.
  const std::string bytes("a\r\n\0\x1a\xff", 6);
  const Path file = scratch.write(relative, bytes);
  EXPECT_EQ(scratch.read(relative), bytes);
  EXPECT_EQ(list_directory(file.parent())->at(0).name, "é 工具 😀");
  EXPECT_EQ(read_text_file(file).error().kind, ErrorKind::InvalidData);
  EXPECT_OK(remove_tree(scratch / std::string(150, 'a')));
  EXPECT_EQ(names(), Strings{});
}

TEST_F(Files, ErrorsHaveTheSystemsNumberAndAKind) {
  const Path file = scratch.write("folder/file");
  EXPECT_THAT(test::error_of(read_file(scratch / "missing")), testing::HasSubstr(" (os error 2) while "));
  // Windows has another number for a missing folder on the way than for a missing file, but the
  // kind is the same.
  EXPECT_EQ(read_file(scratch / "missing/file").error().kind, ErrorKind::NotFound);
  EXPECT_EQ(File::create_new(file).error().kind, ErrorKind::AlreadyExists);
  EXPECT_EQ(File::create_new(file.parent()).error().kind, ErrorKind::AlreadyExists);
  EXPECT_EQ(create_directories(file).error().kind, ErrorKind::AlreadyExists);
  // What is there already satisfies ensure_path, even a file, while create_directories just above
  // fails on it.
  EXPECT_OK(ensure_path(file));
  EXPECT_FALSE(remove_file(file.parent()));
  EXPECT_FALSE(list_directory(""));
  // Cut off at the NUL, as a C string is, this path would name the file that exists.
  EXPECT_FALSE(exists(file.text() + '\0' + "other"));
}

TEST_F(Files, AFailureSaysWhatWasBeingDoneWhere) {
  const Path file = scratch.write("file", "\xff");
  const Path missing = scratch / "missing";
  auto reader = File::open(file).value();
  // The path in the message has to move along with the handle. The write fails because the file
  // was opened for reading.
  auto moved = std::move(reader);
  const std::pair<std::string, std::string> cases[] = {
      {test::error_of(read_file(missing)), fmt::format(" while opening {}", missing)},
      {test::error_of(write_file(missing / "file", "")), fmt::format(" while creating {}", missing / "file")},
      {test::error_of(moved.write("x")), fmt::format(" while writing to {}", file)},
      {test::error_of(read_text_file(file)), fmt::format("UTF-8 while reading {}", file)},
      {test::error_of(list_directory(missing)), fmt::format(" while listing {}", missing)},
      {test::error_of(create_directory(file / "folder")),
       fmt::format(" while creating the folder {}", file / "folder")},
      {test::error_of(rename_path(missing, file)), fmt::format(" while renaming {} to {}", missing, file)},
      // Not the draft, whose name tells nothing.
      {test::error_of(replace_file(missing / "file", "")), fmt::format(" while writing {}", missing / "file")},
      {test::error_of(remove_file(missing)), fmt::format(" while removing {}", missing)},
      {test::error_of(remove_empty_directory(missing)), fmt::format(" while removing the folder {}", missing)},
      {test::error_of(file_status(missing)), fmt::format(" while looking at {}", missing)},
  };
  for (const auto& [error, place] : cases) {
    // Only the end is compared, as the words before it come from the system and differ between
    // hosts.
    EXPECT_THAT(error, testing::EndsWith(place));
  }
}

TEST_F(Files, AppendersDoNotOverwriteEachOther) {
  auto first = File::append(scratch / "log").value();
  auto second = File::append(scratch / "log").value();
  EXPECT_OK(first.write("1"));
  EXPECT_OK(second.write("2"));
  EXPECT_OK(first.write("3"));
  // The second handle wrote one byte itself but sees three: appending goes to the current end of
  // the file, not to where a handle last stopped.
  EXPECT_EQ(second.size().value(), 3);

  auto reader = File::open(scratch / "log").value();
  EXPECT_OK(reader.seek(1));
  EXPECT_EQ(reader.read_to_end().value(), "23");
}

TEST_F(Files, ACopyOverwritesAndKeepsTheTime) {
  auto source = File::create(scratch / "from").value();
  EXPECT_OK(source.write("new"));
  // A time long past, so that a copy which merely got the current time cannot pass.
  EXPECT_OK(source.set_modified(1'000'000'000));
  EXPECT_OK(source.close());
  // The old content is the longer one on purpose: without truncation the file would read "new and
  // longer".
  EXPECT_OK(copy_file(scratch / "from", scratch.write("to", "old and longer")));
  EXPECT_EQ(scratch.read("to"), "new");
  EXPECT_EQ(file_status(scratch / "to")->modified.seconds, 1'000'000'000);

  (void)copy_file(scratch / "to", scratch / "to");
  // Whether a copy onto itself succeeds is left open. It must not empty the file by truncating it
  // before it is read.
  EXPECT_EQ(scratch.read("to"), "new");
}

TEST_F(Files, AReplacementLeavesNoDraftWhetherItWorksOrNot) {
  scratch.write("folder/kept");
  EXPECT_OK(replace_file(scratch / "file", "first"));
  EXPECT_OK(replace_file(scratch / "file", "second"));
  // A file cannot take the place of a folder that holds something, so this fails after the draft
  // was due, and the listing below shows whether the draft went too.
  EXPECT_FALSE(replace_file(scratch / "folder", "third"));
  EXPECT_EQ(scratch.read("file"), "second");
  EXPECT_EQ(names(), (Strings{"file", "folder"}));
}

TEST_F(Files, ALockLosesNoChangeAndLeavesNothingBehind) {
  const Path file = scratch.write("counter");
  // Reading, adding and replacing happen under one lock. Without it two threads could both read
  // five letters and both write six, and one change would be lost.
  const auto count = [&] {
    for (int round = 0; round < 10; ++round) {
      const auto lock = FileLock::acquire(file);
      ASSERT_OK(lock);
      EXPECT_OK(replace_file(file, scratch.read("counter") + "x"));
    }
  };
  // The array is a temporary, so its threads are joined at the end of this statement and all 30
  // rounds are done before the next line reads the file.
  std::array{std::jthread(count), std::jthread(count), std::jthread(count)};
  EXPECT_EQ(scratch.read("counter"), std::string(30, 'x'));
  EXPECT_EQ(names(), Strings{"counter"});
  EXPECT_FALSE(FileLock::acquire(scratch / "missing/file"));
}

TEST_F(Files, EachBackupKeepsANameOfItsOwn) {
  const Path file = scratch.write("store.json", "first");
  EXPECT_EQ(back_up_file(file).value(), scratch / "store.json.bak");
  // A folder takes the next name, so the second backup has to go on to number 2.
  scratch.write("store.json.1.bak/in the way");
  EXPECT_OK(write_file(file, "second"));
  EXPECT_EQ(back_up_file(file).value(), scratch / "store.json.2.bak");
  EXPECT_EQ(scratch.read("store.json.bak") + " " + scratch.read("store.json.2.bak"), "first second");

  std::vector<Path> taken(6);
  {
    // The inner scope joins the threads before their results are read. Each thread writes to an
    // element of its own, and the vector does not grow meanwhile.
    std::vector<std::jthread> backups;
    for (auto& backup : taken) {
      backups.emplace_back([&] { backup = back_up_file(file).value(); });
    }
  }
  std::ranges::sort(taken, {}, &Path::text);
  EXPECT_EQ(std::ranges::unique(taken, {}, &Path::text).size(), 0);
  // The store, its first two backups, the folder in the way and six more backups make ten.
  EXPECT_EQ(names().size(), 10);
  EXPECT_FALSE(back_up_file(scratch / "missing"));
}

TEST_F(Files, AStagedDirectoryTakesThePlaceOfTheOldOneOrGoes) {
  scratch.write("tool/old");
  // This staging object ends with the statement and was not put in place, so its folder must be
  // gone by the listing below.
  EXPECT_OK(write_file(TemporaryDirectory::beside(scratch / "tool")->path() / "abandoned", ""));
  // The folder deep does not exist yet: staging beside deep/tool has to make it.
  for (const char* name : {"tool", "deep/tool"}) {
    auto staging = TemporaryDirectory::beside(scratch / name).value();
    EXPECT_OK(write_file(staging.path() / "new", name));
    EXPECT_OK(staging.replace(scratch / name));
  }
  EXPECT_EQ(names(), (Strings{"deep", "tool"}));
  EXPECT_EQ(scratch.read("tool/new") + " " + scratch.read("deep/tool/new"), "tool deep/tool");
  EXPECT_FALSE(exists(scratch / "tool/old"));
}

TEST_F(Files, AStagedDirectoryThatNobodyHoldsGoesWithTheNextOne) {
  const Path abandoned = scratch.write(fresh_hidden_name() + "/half/of/it").parent();
  // Where a run was killed as it made one, before it could claim it.
  const Path draft = scratch.write(fresh_hidden_name() + std::string(kDirectoryDraftSuffix) + "/kept").parent();
  // The user's own names may resemble a draft's, so a sweep has to go by more than the beginning
  // or the end of a name.
  const Path users_own = scratch.write(".qob-my-notes-1/kept");
  const Path users_own_draft = scratch.write("tool.new/kept");
  const auto in_use = TemporaryDirectory::beside(scratch / "tool").value();
  // Making another staged directory sweeps the folder once more, now while in_use is still held.
  EXPECT_OK(TemporaryDirectory::beside(scratch / "other"));
  EXPECT_FALSE(exists(abandoned) || exists(draft));
  EXPECT_TRUE(exists(in_use.path()) && exists(users_own) && exists(users_own_draft));
}

TEST_F(Files, ADraftThatNobodyHoldsGoesWithTheNextReplacementThere) {
  const Path abandoned = scratch.write(fresh_hidden_name(), "half of it");
  const Path users_own = scratch.write(".qob-my-notes-1", "kept");
  auto drafting = create_claimed_draft(scratch / "other", 0666);
  ASSERT_OK(drafting);
  const Path held = drafting->path;
  // Written whole, and about to be put in its place.
  EXPECT_OK(drafting->file.close());
  EXPECT_OK(replace_file(scratch / "file", "first"));
  EXPECT_FALSE(exists(abandoned));
  EXPECT_TRUE(exists(held) && exists(users_own));

  // Closing the file above did not give up the draft, because the claim is separate. Once the
  // claim is closed too, the next replacement may sweep it.
  EXPECT_OK(drafting->claim.close());
  EXPECT_OK(replace_file(scratch / "file", "second"));
  EXPECT_EQ(names(), (Strings{".qob-my-notes-1", "file"}));
}

TEST_F(Files, AFailedExchangePutsTheOldDirectoryBack) {
  scratch.write("tool/old", "kept");
  {
    auto staging = TemporaryDirectory::beside(scratch / "tool").value();
    // With the staged folder gone there is nothing to put in place, so the exchange fails and must
    // leave the old folder under its name.
    EXPECT_OK(remove_tree(staging.path()));
    EXPECT_FALSE(staging.replace(scratch / "tool"));
  }
  EXPECT_EQ(scratch.read("tool/old"), "kept");
  EXPECT_EQ(names(), Strings{"tool"});
}

}  // namespace
}  // namespace qob
