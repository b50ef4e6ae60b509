#include "settings/handed_over_file.hpp"

#include <gtest/gtest.h>

#include "host/files.hpp"
#include "support/scratch.hpp"

namespace qob {
namespace {

// The folder goes only when the file was all that it held: one that holds more belongs to somebody else.
TEST(HandedOverSettingsFile, GoesAtTheEndWithItsFolderUnlessThatHoldsMore) {
  const test::Scratch scratch;
  for (const bool alone : {true, false}) {
    const Path file = scratch.write("handed/qob_config.toml", "cleanup = true");
    if (!alone) {
      scratch.write("handed/other");
    }
    {
      const auto [name, value] = settings_file_handover(file).front();
      const test::ScopedVariable variable(name, value);
      const auto handed_over = take_handed_over_settings_file();
      EXPECT_FALSE(environment_variable(name)) << "a program started now would take the file for its own";
      EXPECT_TRUE(is_file(file)) << "the file serves until the end";
    }
    EXPECT_FALSE(exists(file));
    EXPECT_EQ(is_directory(scratch / "handed"), !alone);
  }
}

}  // namespace
}  // namespace qob
