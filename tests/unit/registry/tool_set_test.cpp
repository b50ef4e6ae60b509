#include "registry/tool_set.hpp"

#include "support/results.hpp"

namespace qob {
namespace {

constexpr std::string_view kToolSet = R"([{"id": -3, "orvikLocation": "/qev", "orvikVersion": "5.1", "active": true,
  "systemGitExecutablePath": "git", "systemPythonExecutablePath": "python", "other": [null],
  "envVars": {"PATH": "first", "PATH": "second"}}])";

TEST(ToolSet, IsReadRecordByRecord) {
  const OrvikToolsConfig record = parse_tool_set(kToolSet).value().at(0);
  EXPECT_EQ(record.id, -3);
  EXPECT_EQ(record.orvik_location, "/qev");
  EXPECT_EQ(record.orvik_version, "5.1");
  EXPECT_EQ(record.env_vars.at("PATH"), "second");
}

TEST(ToolSet, OneFaultFailsItAll) {
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"active", "Active", "missing field `active` at line 3"},
      {"-3", "7.0", "invalid type: floating point `7.0`"},
      {"-3", "9223372036854775808", "invalid value: integer"},
      {"\"second\"", "null", "invalid type: null, expected a string"},
      {"}}]", "}}, []]", "invalid type: sequence, expected struct OrvikToolsConfig"},
      {"[null]", std::string(126, '[') + std::string(126, ']'), "recursion limit exceeded"},
  };
  for (const auto& [from, to, message] : cases) {
    EXPECT_THAT(test::error_of(parse_tool_set(replace_all(kToolSet, from, to))), testing::StartsWith(message));
  }
}

}  // namespace
}  // namespace qob
