/*
 * Checks paths on two levels. The syntax functions take the host as an argument and work on text,
 * so the rules of Windows and Linux are both tested wherever the program runs. The Path class, the
 * normal forms and the comparison of places follow the running host, and some of them look at the
 * disk, so their tests use a scratch folder or expect a different answer per host.
 */
#include "host/path.hpp"

#include "host/folders.hpp"
#include "host/path_forms.hpp"
#include "host/path_syntax.hpp"
#include "host/place_comparison.hpp"
#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

// The host here is the one whose rules apply, not the one that runs the test. When dots are
// resolved, head is the base folder.
struct TwoPaths {
  Host host;
  const char* head;
  const char* tail;
  const char* expected;
};

TEST(PathSyntax, JoinsByTheRulesOfTheHost) {
  for (const auto& [host, head, tail, expected] : std::vector<TwoPaths>{
           {Host::Linux, "a", "b", "a/b"},
           {Host::Linux, "a/", "b", "a/b"},
           {Host::Linux, "", "b", "b"},
           {Host::Linux, "a", "/b", "/b"},
           {Host::Linux, R"(a\)", "C:b", R"(a\/C:b)"},
           {Host::Windows, R"(C:\a)", "b/c", R"(C:\a\b/c)"},
           {Host::Windows, "C:", "b", "C:b"},
           {Host::Windows, R"(C:\a)", R"(\b)", R"(C:\b)"},
           {Host::Windows, R"(C:\a)", "D:b", "D:b"},
           {Host::Windows, R"(\\server\share)", "b", R"(\\server\share\b)"},
           {Host::Windows, R"(\\?\UNC\server\share\a)", "/b", R"(\\?\UNC\server\share/b)"},
       }) {
    // A path with a root replaces the head, except that on Windows the drive or share stays if the
    // tail names none. "C:" gets no separator, since C:b means a place relative to the drive's
    // current folder and C:\b does not. On Linux a backslash is an ordinary letter, so one at the
    // end still needs a slash after it.
    EXPECT_EQ(join_paths(head, tail, host), expected);
  }
}

TEST(PathSyntax, ResolvesDotsWithoutEverLosingTheRoot) {
  for (const auto& [host, base, path, expected] : std::vector<TwoPaths>{
           {Host::Linux, "/w", "a/./b/../c/", "/w/a/c"},
           {Host::Linux, "/w", "/../x", "/x"},
           {Host::Linux, "/w", "../..", "/"},
           {Host::Windows, R"(D:\w)", R"(C:\..)", R"(C:\)"},
           {Host::Windows, R"(D:\w)", "a/b", R"(D:\w\a\b)"},
           {Host::Windows, R"(D:\w)", "/a", R"(D:\a)"},
           {Host::Windows, R"(D:\w)", "d:a", R"(D:\w\a)"},
           {Host::Windows, R"(D:\w)", "C:a", R"(C:\a)"},
           {Host::Windows, R"(D:\w)", "//server/share/../a", R"(\\server\share\a)"},
           {Host::Windows, R"(\\?\C:\w)", R"(..\..\a)", R"(\\?\C:\a)"},
       }) {
    // A step up at the root stays there, and a share belongs to the root, so \\server\share\.. is
    // still the share. A path with a drive but no root continues from the base if the drive is the
    // same in either case, as with d:a, and otherwise starts at the root of its own drive.
    EXPECT_EQ(resolve_path(base, path, host), expected);
  }
}

TEST(PathSyntax, AnAbsoluteWindowsPathHasADriveAndARoot) {
  for (const char* path : {R"(C:\)", "c:/a", R"(\\server\share)", R"(\\?\C:\a)"}) {
    EXPECT_TRUE(is_absolute_path(path, Host::Windows)) << path;
  }
  // A drive alone or a root alone is not enough: both kinds still depend on the current drive or
  // folder. A digit is no drive letter.
  for (const char* path : {"", "C:", "C:a", R"(\a)", "/a", R"(1:\a)"}) {
    EXPECT_FALSE(is_absolute_path(path, Host::Windows)) << path;
  }
}

TEST(PathSyntax, ConvertsToTheExtendedLengthFormAndBack) {
  // The last two rows stay as they are in both directions: a device or a volume name has no other
  // form to change to.
  for (const auto& [ordinary, extended] : {std::pair{R"(C:\a)", R"(\\?\C:\a)"},
                                           {R"(\\server\share\a)", R"(\\?\UNC\server\share\a)"},
                                           {R"(\\.\NUL)", R"(\\.\NUL)"},
                                           {R"(\\?\Volume{1}\a)", R"(\\?\Volume{1}\a)"}}) {
    EXPECT_EQ(to_extended_length(ordinary), extended);
    EXPECT_EQ(from_extended_length(extended), ordinary);
  }
}

TEST(Path, KnowsItsParentNameAndExtension) {
  // A dot at the start of a name begins no extension, a last "." is dropped, and a last ".."
  // counts as no name while what precedes it is the parent.
  for (const auto& [text, parent, name, extension] : std::vector<std::array<const char*, 4>>{
           {"a/b/c.tar.gz", "a/b", "c.tar.gz", "gz"},
           {"a//.hidden/.", "a", ".hidden", ""},
           {"/a", "/", "a", ""},
           {"a.b/..", "a.b", "", ""},
           {"a", "", "a", ""},
           {"/", "", "", ""},
       }) {
    const Path path = text;
    EXPECT_EQ((Strings{path.parent().text(), path.name(), path.extension()}), (Strings{parent, name, extension}));
  }
}

TEST(Path, ComparesByWholeComponents) {
  EXPECT_EQ(Path("a//b/./"), Path("a") / "b");
  EXPECT_NE(Path("/a"), Path("a"));
  EXPECT_TRUE(Path("/a/b").starts_with("/a/"));
  // A comparison of the bare text would take /ab for something inside /a.
  EXPECT_FALSE(Path("/ab").starts_with("/a"));
  EXPECT_FALSE(Path("/a").starts_with("/a/b"));
  EXPECT_FALSE(Path("/a").starts_with(""));
}

TEST(Path, RecognisesWhatLeavesAFolderOnAnyHost) {
  // In a/../../b the first step up returns to the start and the second leaves it. Backslashes and
  // drives count on Linux too, so the answer does not depend on the host.
  for (const char* text : {"..", "a/../../b", R"(a\..\..)", "/a", R"(\a)", "C:a", "//server/share"}) {
    EXPECT_FALSE(stays_inside(text) || is_plain_name(text)) << text;
  }
  EXPECT_TRUE(stays_inside("./a/..b/c"));
  EXPECT_TRUE(is_plain_name("..a"));
  // The length is given so that the NUL is part of the name. Cut off there, it would be the plain
  // name "a".
  EXPECT_FALSE(is_plain_name(std::string("a\0b", 3)));
}

TEST(PathForms, OnlyALoneTildeMeansTheHomeFolder) {
  const Path home = home_directory().value();
  EXPECT_EQ(expand_tilde("~").text(), home.text());
  // What follows the tilde starts with a slash, and joined as it stands it would replace the home
  // folder instead of continuing it.
  EXPECT_EQ(make_absolute_path("~//a/../b").value(), home / "b");
  EXPECT_EQ(make_absolute_path("~user/./a").value(), *working_directory() / "~user" / "a");
}

TEST(PathForms, SpellingsOfAnExistingPathHaveOneNormalForm) {
  const test::Scratch scratch;
  scratch.write("a/b/file");
  const auto normal = normalize_path(scratch / "a");
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->starts_with(R"(\\?\)"), on_windows());
  EXPECT_EQ(normalize_path(scratch.path() / "a/b/../"), normal);
  EXPECT_EQ(normalize_path(*normal), normal);
  // The normal form exists only for what is on the disk, so a missing path has none.
  EXPECT_EQ(normalize_path(scratch / "missing"), std::nullopt);
}

struct Spellings {
  const char* left;
  const char* right;
  bool same_on_linux;
  bool same_on_windows;
};

TEST(PlaceComparison, SpellingsOfOnePlaceAreOneAsTheHostComparesThem) {
  const test::Scratch scratch;
  scratch.write("Twin/file");
  // Some rows name places that do not exist, which must be comparable as well. The last row has
  // one name that starts with the other.
  for (const auto& [left, right, same_on_linux, same_on_windows] : std::vector<Spellings>{
           {"Twin", "Twin/", true, true},
           {"Twin", "Twin//./", true, true},
           {"Twin/missing", "Twin/x/../missing", true, true},
           {"Twin", "twin", false, true},
           {"Twin/missing", R"(twin\MISSING\)", false, true},
           {"Twin/file", "Twin/file2", false, false},
       }) {
    const bool same = on_windows() ? same_on_windows : same_on_linux;
    EXPECT_EQ(is_same_place(scratch / left, scratch / right), same) << left << " " << right;
    // Something inside the right place lies below the left one exactly if both are the same, so
    // one expected value serves both checks. No place lies below itself, as the next check shows.
    EXPECT_EQ(lies_below(scratch / right / "inner", scratch / left), same) << left << " " << right;
    EXPECT_FALSE(lies_below(scratch / right, scratch / left)) << left << " " << right;
  }
}

}  // namespace
}  // namespace qob
