/*
 * Checks whether a new checkout and new scripts lie apart from an installation that is already
 * there, with the host passed in so that the rules of Windows can be tested on any system.
 */
#include "registry/installation_places.hpp"

#include "fixture.hpp"

namespace qob::test {
namespace {

class InstallationPlaces : public RegistryTest {};

TEST_F(InstallationPlaces, WindowsKnowsOnePlaceAndOneScriptByEitherCase) {
  // Neither checkout exists yet, so only the comparison of names can tell.
  const InstallationsBeside beside{.installed = {entry("rel", "rel/v5")}};
  // Lies inside the existing checkout if case is ignored, and in an unrelated folder if it is not.
  const Path inside = scratch / "REL/qev-orvik/inner";
  for (const Host host : {Host::Linux, Host::Windows}) {
    EXPECT_EQ(check_checkout_lies_apart(inside, beside, host).has_value(), host == Host::Linux);
    EXPECT_EQ(check_scripts_lie_apart("REL_v5", beside, host).has_value(), host == Host::Linux);
    // The slash in "rel/v5" does not keep its scripts apart from those of "rel_v5", so this name
    // is refused on both hosts.
    EXPECT_FALSE(check_scripts_lie_apart("rel_v5", beside, host));
    EXPECT_TRUE(check_scripts_lie_apart("rel/v5", beside, host)) << "an equal name shares its scripts";
    EXPECT_TRUE(check_checkout_lies_apart(scratch / "rel/qev-orvik", beside, host)) << "the same checkout";
  }
}

}  // namespace
}  // namespace qob::test
