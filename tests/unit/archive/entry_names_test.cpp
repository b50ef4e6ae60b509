#include "archive/entry_names.hpp"

#include <gtest/gtest.h>

namespace qob {
namespace {

/// A refusal names the entry and says why.
std::string shown(const Result<Strings>& names, std::string_view name) {
  if (names) {
    return join(*names, "|");
  }
  EXPECT_TRUE(names.error().message.starts_with(fmt::format("'{}' ", name))) << names.error().message;
  return contains(names.error().message, "leads outside") ? "outside" : "unusable";
}

TEST(EntryNames, NeverLeadOutOfTheDestination) {
  struct Case {
    std::string name;
    Host host;
    std::string in_tar;
    std::string in_zip;
  };
  for (const auto& each : std::vector<Case>{{"/a/./b/", Host::Linux, "a|b", "a|b"},
                                            {"a/../b", Host::Linux, "outside", "b"},
                                            {"a/../../b", Host::Linux, "outside", "outside"},
                                            {"..\\a", Host::Linux, "..\\a", "outside"},
                                            {"a/Pod::Man.3", Host::Linux, "a|Pod::Man.3", "a|Pod::Man.3"},
                                            {".. /a", Host::Linux, ".. |a", ".. |a"},
                                            {"..\\a", Host::Windows, "outside", "outside"},
                                            {"C:\\a\\b", Host::Windows, "a|b", "a|b"},
                                            {"a/C:/b", Host::Windows, "unusable", "unusable"},
                                            {"a:stream/b:stream", Host::Windows, "unusable", "unusable"},
                                            {".. /a", Host::Windows, "outside", "outside"}}) {
    EXPECT_EQ(shown(tar_entry_names(each.name, each.host), each.name), each.in_tar) << each.name;
    EXPECT_EQ(shown(zip_entry_names(each.name, each.host), each.name), each.in_zip) << each.name;
  }
}

}  // namespace
}  // namespace qob
