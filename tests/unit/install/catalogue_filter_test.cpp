#include "install/tools/catalogue_filter.hpp"

#include "support/results.hpp"

namespace qob {
namespace {

TEST(CatalogueFilter, KeepsTheRequiredTheForcedAndTheChosenTools) {
  const struct {
    std::optional<ListsPerVersion> chosen;
    Strings kept;
  } cases[] = {
      {std::nullopt, {"gcc", "llvm-clang"}},
      {ListsPerVersion{{"another", {"qemu"}}}, {"gcc", "llvm-clang"}},
      {ListsPerVersion{{"v5", {"qemu", "unknown"}}}, {"qemu", "gcc", "llvm-clang"}},
  };
  for (const auto& [chosen, kept] : cases) {
    ToolsFile catalogue = {.tools = {{.install = "on_request", .name = "qemu"},
                                     {.install = "always", .name = "gcc"},
                                     {.install = "never", .name = "llvm-clang"},
                                     {.install = "never", .name = "Ninja"}}};
    force_build_tools(catalogue);
    narrow_catalogue(catalogue, {.orvik_tools_per_version = chosen}, "v5");
    EXPECT_EQ(names_of(catalogue.tools), kept);
  }
}

}  // namespace
}  // namespace qob
