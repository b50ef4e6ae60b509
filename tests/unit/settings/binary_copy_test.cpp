#include "settings/binary_copy.hpp"

#include "settings/debug_form.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

using test::error_of;

const std::string kPresent = "\1";

std::string absent(std::size_t fields) {
  return std::string(fields, '\0');
}

std::string size(std::size_t number) {
  return static_cast<char>(number) + std::string(7, '\0');
}

std::string text(const std::string& content) {
  return size(content.size()) + content;
}

TEST(BinaryCopy, KeepsTheLayoutThatInstallationsHaveStored) {
  const Settings settings{.path = "/中",
                          .target = Strings{"all"},
                          .tools_json_file = "",
                          .non_interactive = true,
                          .orvik_tools_per_version = ListsPerVersion{{"5.1", {"a", "b"}}},
                          .version_name = "mine",
                          .create_bat_activation_script = false};
  const std::string bytes = kPresent + text("/中") + absent(4) +                                              //
                            kPresent + size(1) + text("all") + absent(1) +                                    //
                            kPresent + text("") + absent(2) +                                                 //
                            kPresent + '\1' + absent(9) +                                                     //
                            kPresent + size(1) + text("5.1") + size(2) + text("a") + text("b") + absent(2) +  //
                            kPresent + text("mine") + absent(6) +                                             //
                            kPresent + '\0';
  EXPECT_EQ(serialize_settings_binary(settings).value(), bytes);
  EXPECT_EQ(debug_form(deserialize_settings_binary(bytes + "ignored").value()), debug_form(settings));
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_THAT(error_of(deserialize_settings_binary(bytes.substr(0, length))), testing::StartsWith("io error: "));
  }
}

TEST(BinaryCopy, NamesTheFault) {
  const std::string huge(8, '\xFF');
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF", "tag for enum is not valid, found 255"},
      {absent(10) + kPresent + '\2', "invalid u8 while decoding bool, expected 0 or 1, found 2"},
      {kPresent + text("\xFF"), "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 0"},
      {kPresent + text("a\xE4\xB8z"), "string is not valid utf8: invalid utf-8 sequence of 2 bytes from index 1"},
      {kPresent + text("\xC3"), "string is not valid utf8: incomplete utf-8 byte sequence from index 0"},
      {kPresent + huge, "io error: "},
      {absent(5) + kPresent + huge, "io error: unexpected end of file"},
      {absent(18) + kPresent + huge, "io error: unexpected end of file"},
  };
  for (const auto& [bytes, message] : cases) {
    EXPECT_EQ(error_of(deserialize_settings_binary(bytes)), message);
  }
}

}  // namespace
}  // namespace qob
