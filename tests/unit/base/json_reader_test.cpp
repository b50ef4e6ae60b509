#include "base/json_reader.hpp"

#include "base/json.hpp"
#include "support/results.hpp"

namespace qob {
namespace {

struct Parcel {
  std::string name;
  std::uint8_t count = 7;
  std::optional<std::vector<std::string>> tags;
};

JsonRead read_json(const JsonNode& node, Parcel& parcel) {
  return JsonRecord("Parcel")
      .required("name", parcel.name)
      .optional("count", parcel.count)
      .optional("tags", parcel.tags)
      .or_array()
      .read(node);
}

TEST(JsonReader, ReadsFieldsInAnyOrderAndSkipsUnknownOnes) {
  const auto parcel = read_json_text<Parcel>(R"( {"tags": ["a"], "other": [{"x": 1}], "name": "n"} )");
  ASSERT_OK(parcel);
  EXPECT_EQ(parcel->name, "n");
  EXPECT_EQ(parcel->count, 7);
  EXPECT_EQ(parcel->tags, Strings{"a"});
  EXPECT_EQ(read_json_text<Parcel>(R"(["n", 255, null])")->count, 255);
}

TEST(JsonReader, NamesEachFaultWithItsPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\uFEFF{}", "expected value at line 1 column 1"},
      {"{\n}", "missing field `name` at line 2 column 1"},
      {R"({"name":"a","name":"b"})", "duplicate field `name` at line 1 column 18"},
      {R"({"name":12})", "invalid type: integer `12`, expected a string at line 1 column 10"},
      {R"({"count":256})", "invalid value: integer `256`, expected u8 at line 1 column 12"},
      {R"({"count":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 11"},
      {R"({"count":1.0})", "invalid type: floating point `1.0`, expected u8 at line 1 column 12"},
      {R"({"name":"a",})", "trailing comma at line 1 column 13"},
      {"{\"name\":\"a\"}\n xyz", "trailing characters at line 2 column 2"},
      {std::string("[\"a\"]\0", 6), "trailing characters at line 1 column 6"},
      {"true", "invalid type: boolean `true`, expected struct Parcel at line 1 column 4"},
      {"[]", "invalid length 0, expected struct Parcel with 3 elements at line 1 column 2"},
      {R"(["a",1,null,2])", "trailing characters at line 1 column 13"},
      {std::string(100'000, '['), "recursion limit exceeded at line 1 column 128"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_EQ(test::error_of(read_json_text<Parcel>(text)), error);
  }
}

TEST(Json, AFreeFormValueKeepsItsKeyOrderAndNumbers) {
  const std::string text = R"({"z":[1,-2,0.5,null],"a":{"中":true}})";
  EXPECT_EQ(to_compact_json(parse_json(text).value()), text);
}

}  // namespace
}  // namespace qob
