#include "gui/install_places.hpp"

#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob::gui {
namespace {

TEST(InstallPlaces, AFolderIsFreeUnlessItHoldsAVersionOrCannotBeExamined) {
  const test::Scratch scratch;
  const auto file = scratch.write("base/v5.4/file");
  EXPECT_TRUE(is_path_empty_or_nonexistent("", {"v5.4"}));
  EXPECT_TRUE(is_path_empty_or_nonexistent(scratch / "new/folder", {"v5.4"}));
  EXPECT_TRUE(is_path_empty_or_nonexistent(scratch / "base", {"v5.3"}));
  EXPECT_FALSE(is_path_empty_or_nonexistent(scratch / "base", {"v5.3", "v5.4"}));
  EXPECT_FALSE(is_path_empty_or_nonexistent(file, {}));
  EXPECT_FALSE(is_path_empty_or_nonexistent(scratch / std::string(300, '?'), {}));
}

TEST(InstallPlaces, OnlyAPathWithADriveLetterMoves) {
  const std::array<const char*, 3> cases[] = {{R"(C:\qev)", " d:: ", R"(D:\qev)"},
                                              {R"(C:\qev)", "::", R"(C:\qev)"},
                                              {R"(\\server\qev)", "d", R"(\\server\qev)"},
                                              {"", "d", ""}};
  for (const auto& [path, drive, moved] : cases) {
    EXPECT_EQ(normalize_drive_letter(path, drive), moved);
  }
}

}  // namespace
}  // namespace qob::gui
