#include "archive/entry_names.hpp"

#include <gtest/gtest.h>

namespace qob {
namespace {

std::string shown(const std::optional<Strings>& names) {
  return names ? join(*names, "|") : "skipped";
}

TEST(EntryNames, NeverLeadOutOfTheDestination) {
  struct Case {
    std::string name;
    Host host;
    std::string in_tar;
    std::string in_zip;
  };
  for (const auto& each : std::vector<Case>{{"/a/./b/", Host::Linux, "a|b", "a|b"},
                                            {"a/../b", Host::Linux, "skipped", "b"},
                                            {"a/../../b", Host::Linux, "skipped", "skipped"},
                                            {"..\\a", Host::Linux, "..\\a", "skipped"},
                                            {"a/Pod::Man.3", Host::Linux, "a|Pod::Man.3", "a|Pod::Man.3"},
                                            {"..\\a", Host::Windows, "skipped", "skipped"},
                                            {"C:\\a\\b", Host::Windows, "a|b", "a|b"},
                                            {"a/C:/b", Host::Windows, "skipped", "skipped"},
                                            {"a:stream/b:stream", Host::Windows, "skipped", "skipped"},
                                            {".. /a", Host::Windows, "skipped", "skipped"}}) {
    EXPECT_EQ(shown(tar_entry_names(each.name, each.host)), each.in_tar) << each.name;
    EXPECT_EQ(shown(zip_entry_names(each.name, each.host)), each.in_zip) << each.name;
  }
}

}  // namespace
}  // namespace qob
