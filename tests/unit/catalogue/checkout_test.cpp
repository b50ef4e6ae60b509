#include "catalogue/checkout.hpp"

#include "support/results.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

TEST(Checkout, TheLastLineWithANumberGivesEachPartOfTheVersion) {
  const test::Scratch scratch;
  EXPECT_THAT(test::error_of(read_orvik_version(scratch.path())), testing::StartsWith("CMake version file not found"));

  const std::string lines =
      "set(ORVIK_VERSION_MAJOR 4)\r\n  set(ORVIK_VERSION_MAJOR 5) # 6\r\nset(ORVIK_VERSION_MINOR 03)\r\n"
      "set(ORVIK_VERSION_MINOR)\r\n# set(ORVIK_VERSION_MINOR 9)\r\n";
  scratch.write("tools/cmake/version.cmake", lines);
  const auto version = read_orvik_version(scratch.path()).value();
  EXPECT_EQ(version.major + "." + version.minor, "5.3");

  scratch.write("tools/cmake/version.cmake", lines + "set(ORVIK_VERSION_MINOR 4294967296)");
  EXPECT_EQ(test::error_of(read_orvik_version(scratch.path())), "Could not find both major and minor version numbers");
}

TEST(Checkout, NeedsACatalogueThatCanBeRead) {
  const test::Scratch scratch;
  scratch.write("tools/tools.json", R"({"tools": []})");
  EXPECT_FALSE(is_valid_orvik_directory(scratch.path()));
  scratch.write("tools/tools.json", R"({"tools": [], "version": 1})");
  EXPECT_TRUE(is_valid_orvik_directory(scratch.path()));
}

}  // namespace
}  // namespace qob
