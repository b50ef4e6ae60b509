/*
 * Checks the installations file first as a format and then as state that several commands share,
 * and after that the commands that look up entries in it. The commands are given the path of the
 * file and not a loaded configuration, so the tests write or record it, run a command, and read it
 * again. Errors have to leave the file as it was, and changes made at the same time must not undo
 * each other.
 */
#include <thread>

#include "base/json.hpp"
#include "fixture.hpp"
#include "host/files.hpp"
#include "host/folders.hpp"
#include "registry/installed_versions.hpp"
#include "registry/running.hpp"

namespace qob::test {
namespace {

using testing::StartsWith;

using InstallationsFile = RegistryTest;
using InstalledVersions = RegistryTest;

std::string file_with_entry(std::string_view members) {
  // The doubled braces are literal, so the given members become the content of a single entry.
  // Members not given are missing from it.
  return fmt::format(R"({{"orvikSelectedId": "", "gitPath": "git", "orvikInstalled": [{{{}}}]}})", members);
}

TEST_F(InstallationsFile, IsWrittenAsEditorsExpectIt) {
  // The members are out of order on purpose. Written again they have a fixed order, nulls and the
  // unknown `x` are gone, a missing status has become `finished`, and the bytes 0 and 255 have
  // turned from an array into the base64 text "AP8=".
  scratch.write("registry/qob_orvik.json", R"({"orvikSelectedId": "a", "gitPath": "C:\\git", "orvikInstalled": [
    {"path": "p", "name": "中", "id": "a", "orvikToolsPath": "t", "python": null, "installationConfig": null, "x": [1]},
    {"status": "being_repaired", "installationConfig": [0, 255], "python": "py", "activationScript": "s",
     "path": "p", "name": "n", "id": "b", "orvikToolsPath": "t"}]})");
  ASSERT_OK(recorded().to_file(file));
  EXPECT_EQ(scratch.read("registry/qob_orvik.json"), R"({
  "gitPath": "C:\\git",
  "orvikInstalled": [
    {
      "id": "a",
      "orvikToolsPath": "t",
      "name": "中",
      "path": "p",
      "status": "finished"
    },
    {
      "activationScript": "s",
      "id": "b",
      "orvikToolsPath": "t",
      "name": "n",
      "path": "p",
      "python": "py",
      "installationConfig": "AP8=",
      "status": "being_repaired"
    }
  ],
  "orvikSelectedId": "a",
  "qobPath": )" + to_compact_json(current_executable()->text()) +
                                                         R"(,
  "version": "3.0"
})");
}

TEST_F(InstallationsFile, ADamagedOneNamesItselfAndItsFaultAndKeepsItsBytes) {
  const std::string parse = "Failed to parse " + file.text();
  // The cases run from the file as a whole to single values: missing fields, bytes that are not
  // UTF-8, a byte-order mark, the wrong type, then faults within an entry. "AP8" lacks its
  // padding, and 256 does not fit into a byte. Those entries lack other members as well, but the
  // bad value is what gets reported.
  const std::pair<std::string, std::string> cases[] = {
      {"{}", parse + ": missing field `gitPath` at line 1 column 2"},
      {"\xFF", "stream did not contain valid UTF-8 while reading " + file.text()},
      {"\xEF\xBB\xBF{}", parse + ", which begins with a byte-order mark: expected value at line 1 column 1"},
      {"[]", parse + ": invalid type: sequence, expected struct OrvikConfig"},
      {file_with_entry(R"("id": "a", "path": "p")"), parse + ": missing field `orvikToolsPath`"},
      {file_with_entry(R"("status": "done")"),
       parse + ": unknown variant `done`, expected one of `in_progress`, `failed`"},
      {file_with_entry(R"("installationConfig": "AP8")"), parse + ": Invalid base64: Invalid padding at line 1"},
      {file_with_entry(R"("installationConfig": 5)"), parse + ": Expected base64 string or array of integers"},
      {file_with_entry(R"("installationConfig": [256])"), parse + ": invalid value: integer `256`"},
  };
  for (const auto& [text, message] : cases) {
    scratch.write("registry/qob_orvik.json", text);
    EXPECT_THAT(error_of(select_orvik_version("a", file)), StartsWith(message));
    // The change does nothing and succeeds, so the error can only come from reading the file.
    EXPECT_THAT(error_of(change_installations_file(file, [](OrvikConfig&) { return Result<void>(); })),
                StartsWith(message));
    // Neither command moves a damaged file aside or writes over it, unlike a save after an
    // installation.
    EXPECT_EQ(scratch.read("registry/qob_orvik.json"), text);
  }
}

TEST_F(InstallationsFile, AMissingOneIsNotCreatedByAFailedCommand) {
  EXPECT_EQ(error_of(load_installations(file)), "Config file not found: " + file.text());
  EXPECT_EQ(select_orvik_version("a", file).error().kind, ErrorKind::NotFound);
  // A missing file simply means that no version is selected, whereas loading and selecting report
  // it as an error. None of the calls creates the folder.
  EXPECT_EQ(get_selected_version(file), std::nullopt);
  EXPECT_FALSE(exists(file.parent()));
}

TEST_F(InstallationsFile, MergingReplacesTheSameInstallationAndSkipsATakenId) {
  OrvikConfig config{"git", {entry("a", "again"), entry("b", "kept")}, "a"};
  auto again = entry("a", "again");
  // Same path as the recorded `a` but a new id, so it replaces that entry, goes behind `kept`, and
  // inherits the selection.
  again.id = "new";
  // The id `b` is already taken, so the entry named `taken` is skipped and `kept` keeps its name,
  // while `c` is new and is added.
  config.merge_installations({again, entry("b", "taken"), entry("c", "added")});
  ASSERT_OK(config.to_file(file));
  EXPECT_EQ(listing(), "kept:finished again:finished* added:finished");
}

TEST_F(InstallationsFile, AnEntryTakesThePlaceOfThoseAtItsCheckoutHoweverTheySpellIt) {
  scratch.write("a/qev-orvik/file");
  OrvikConfig config{"git", {entry("a", "old"), entry("b", "kept")}, "a"};
  auto again = entry("c", "new");
  // Another spelling of the checkout of `a`: by case and separators on Windows, by a double slash,
  // a dot and a trailing slash elsewhere.
  again.path = (scratch / (on_windows() ? R"(A\QEV-ORVIK\)" : "a//./qev-orvik/")).text();
  auto missing = entry("d", "gone");
  config.add_installation(again);
  config.add_installation(missing);
  missing.id = "e";
  // This checkout does not exist, so a trailing slash has to be seen through without help from the
  // disk. The id `e` at the end shows that the second entry replaced the first.
  missing.path += "/";
  config.add_installation(missing);

  ASSERT_OK(config.to_file(file));
  EXPECT_EQ(listing(), "kept:finished new:finished* gone:finished");
  EXPECT_EQ(recorded().orvik_installed.back().id, "e");
}

TEST_F(InstallationsFile, WritersAtTheSameTimeLoseNoChange) {
  Installations entries;
  for (int number = 0; number < 20; ++number) {
    entries.push_back(entry(std::to_string(number), "old"));
  }
  record(entries);
  std::vector<std::jthread> writers;
  for (const auto& entry : entries) {
    // Each rename reads the whole file and writes it back. Without a lock around both steps, a
    // late writer would restore the old names of the others. The captured entry lives in
    // `entries`, which outlasts the threads.
    writers.emplace_back([&] { EXPECT_OK(rename_orvik_version(entry.id, "new", file)); });
  }
  // Destroying the threads joins them, so the file is read after the last rename.
  writers.clear();
  EXPECT_THAT(recorded().orvik_installed, testing::Each(testing::Field(&OrvikInstallation::name, "new")));
}

TEST_F(InstalledVersions, AreSelectedAndRenamedOneAtATime) {
  record({entry("a", "5.1"), entry("b", "5.1")});
  scratch.write("b/qev-orvik/file");
  // Both entries are called 5.1, so the directory is what singles out the second; the trailing
  // slash does not matter.
  const std::string directory = (scratch / "b/qev-orvik").text() + "/";

  EXPECT_EQ(select_orvik_version(directory, file).value(), "Version " + directory + " selected");
  EXPECT_EQ(get_selected_version(file).value().id, "b");
  // The name fits both entries, and just the first one is renamed.
  EXPECT_EQ(rename_orvik_version("5.1", "old", file).value(), "Version 5.1 renamed to old");

  // Selecting accepts a directory, but renaming goes by name or id.
  EXPECT_EQ(error_of(rename_orvik_version(directory, "x", file)), "Version " + directory + " not installed");
  // None of these matches: the start of a name, a name in another case, nothing, the folder above
  // a checkout, and a checkout that is not recorded.
  for (const auto& identifier : Strings{"5", "OLD", "", (scratch / "a").text(), entry("c", "").path}) {
    EXPECT_EQ(error_of(select_orvik_version(identifier, file)), "Version " + identifier + " not installed");
  }
  EXPECT_EQ(listing(), "old:finished 5.1:finished*");
}

TEST_F(InstalledVersions, AreFoundByTheComposedFormOfTheirNamesAndRenamedToIt) {
  record({entry("a", "Caf\u00E8"), entry("b", "v5.1")});
  // An "e" followed by a combining accent is found as the single letter that was recorded. The
  // message repeats the name as it was typed, while the new name is stored composed: "e" with two
  // accents becomes the one character U+1EBF.
  EXPECT_OK(select_orvik_version("Cafe\u0300", file));
  EXPECT_EQ(rename_orvik_version("Cafe\u0300", "Tie\u0302\u0301ng", file).value(),
            "Version Cafe\u0300 renamed to Ti\u1EBFng");
  EXPECT_EQ(listing(), "Ti\u1EBFng:finished* v5.1:finished");
}

TEST_F(InstalledVersions, DifferOnWindowsInMoreThanTheCaseOfTheirNames) {
  const Installations others = {entry("a", "v5.1"), entry("b", "Café")};
  if (on_windows()) {
    record(others);
    // The name would differ from that of entry `a` by case alone, which is refused. An entry may
    // still change the case of its own name, as the next rename shows.
    EXPECT_THAT(error_of(rename_orvik_version("b", "V5.1", file)), testing::StartsWith("Invalid version name: V5.1"));
    EXPECT_OK(rename_orvik_version("b", "CAFÉ", file));
    EXPECT_EQ(listing(), "v5.1:finished CAFÉ:finished");
  }
}

TEST_F(InstalledVersions, AnEarlierDirectoryWinsOverALaterNameExceptInAFind) {
  const std::string directory = scratch.write("a/qev-orvik/file").parent().text();
  // The second entry has the directory of the first as its name, so the text fits both.
  const Installations entries = {entry("a", "5.1"), entry("b", directory)};
  // Goes through the entries in order and takes the first that fits by name or directory. The find
  // below prefers a name in any position, and falls back to the directory once the added slash
  // makes the name differ.
  EXPECT_EQ(take_matching_installation(entries, directory).value().id, "a");
  EXPECT_EQ(find_installation(entries, directory).value().id, "b");
  EXPECT_EQ(find_installation(entries, directory + "/").value().id, "a");
  EXPECT_EQ(error_of(find_installation(entries, "c")), "ORVIK installation 'c' not found");
}

TEST_F(InstalledVersions, NothingRunsWithoutAnActivationScript) {
  EXPECT_EQ(error_of(open_shell_in_installation("a", file)),
            "Failed to list installed versions: Config file not found: " + file.text());
  auto lost = entry("b", "lost");
  // The path is recorded, but no file is there yet, which has to be told apart from an entry
  // without a script.
  lost.activation_script = (scratch / "lost").text();
  record({entry("a", "bare"), lost});

  const std::pair<std::string, std::string> cases[] = {
      {"other", "Version other not installed"},
      {"bare", "Installation bare has no activation script set"},
      {"lost", "Activation script not found: " + *lost.activation_script},
  };
  for (const auto& [identifier, message] : cases) {
    EXPECT_EQ(error_of(run_command_in_installation(identifier, "exit 0", file)), message);
    EXPECT_EQ(error_of(open_shell_in_installation(identifier, file)), message);
  }
  if (!on_windows()) {
    // The script sets a variable that the command then uses, so the result 7 shows that both ran
    // in one shell. The exit code comes back as a value and not as an error.
    scratch.write("lost", "export CODE=7");
    EXPECT_EQ(run_command_in_installation("lost", "exit $CODE", file).value(), 7U);
  }
}

}  // namespace
}  // namespace qob::test
