#include "net/addresses.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/environment.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class Addresses : public testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"QOB_GITHUB", "QOB_DOWNLOAD_SERVER", "QOB_TOOLS_MIRRORS"}) {
      remove_environment_variable(name);
    }
  }
};

TEST_F(Addresses, AReplacedServerMovesEverythingThatLiesOnIt) {
  set_environment_variable("QOB_GITHUB", "http://git.test");
  set_environment_variable("QOB_DOWNLOAD_SERVER", "http://files.test:81/");

  EXPECT_EQ(addresses::versions_list(), "http://files.test:81/dl/qev-orvik/orvik_versions.json");
  EXPECT_EQ(addresses::default_orvik_mirror(), "http://git.test");
  EXPECT_EQ(addresses::tools_mirrors().at(1), "http://files.test:81/github_assets");
  EXPECT_THAT(addresses::python_archive().urls,
              ElementsAre(StartsWith("http://files.test:81/dl/"), StartsWith("http://git.test/astral-sh/")));
}

TEST_F(Addresses, AMirrorListIsTidiedAndNeverEmpty) {
  const Strings usual = addresses::tools_mirrors();

  set_environment_variable("QOB_TOOLS_MIRRORS", " http://a.test/ ,, http://b.test/assets");
  EXPECT_THAT(addresses::tools_mirrors(), ElementsAre("http://a.test", "http://b.test/assets"));

  set_environment_variable("QOB_TOOLS_MIRRORS", " , ");
  EXPECT_EQ(addresses::tools_mirrors(), usual);
}

TEST_F(Addresses, OnlyACommaPartsTwoMirrorsAndAnEntryThatIsNoAddressIsRefused) {
  set_environment_variable("QOB_TOOLS_MIRRORS", "http://me:two words@a.test/x, http://b.test");
  EXPECT_THAT(addresses::tools_mirrors(), ElementsAre("http://me:two words@a.test/x", "http://b.test"));
  EXPECT_OK(addresses::check_given_addresses());

  set_environment_variable("QOB_TOOLS_MIRRORS", "http://a.test/x http://me:ss@b.test");
  EXPECT_THAT(test::error_of(addresses::check_given_addresses()),
              AllOf(StartsWith("QOB_TOOLS_MIRRORS, whose addresses are separated by commas: 'http://a.test/x "
                               "http://***@b.test' holds a space outside its login"),
                    Not(HasSubstr("ss@"))));

  // A comma in a login parts the list there: the entry stays whole, so that all of the login is hidden, and is refused.
  set_environment_variable("QOB_TOOLS_MIRRORS", "http://me:s,s@a.test/x, http://b.test:81 ,http://c.test/x:y,d");
  EXPECT_THAT(addresses::tools_mirrors(),
              ElementsAre("http://me:s,s@a.test/x", "http://b.test:81", "http://c.test/x:y", "d"));
  set_environment_variable("QOB_TOOLS_MIRRORS", "http://me:s,s://x@a.test, http://me,s:s@a.test");
  EXPECT_THAT(addresses::tools_mirrors(), ElementsAre("http://me:s,s://x@a.test", "http://me,s:s@a.test"));
  set_environment_variable("QOB_TOOLS_MIRRORS", "http://me:s,s@a.test/x, http://b.test");
  EXPECT_EQ(test::error_of(addresses::check_given_addresses()),
            "QOB_TOOLS_MIRRORS, whose addresses are separated by commas: the login in 'http://***@a.test/x' holds ',', "
            "which can stand there only percent-encoded: write it as %2C");

  set_environment_variable("QOB_GITHUB", "http:/me:ss@git.test");
  EXPECT_THAT(test::error_of(addresses::check_given_addresses()),
              AllOf(StartsWith("QOB_GITHUB: cannot tell the login in '***@git.test'"), Not(HasSubstr("ss@"))));
}

}  // namespace
}  // namespace qob
