#include "base/translate.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "base/embedded.hpp"
#include "base/scope_exit.hpp"

namespace qob {

EmbeddedFiles locale_files();

namespace {

std::map<std::string, std::string> texts_in(std::string_view file) {
  return nlohmann::json::parse(find_embedded(locale_files(), file).value());
}

std::set<std::string> placeholders_of(const std::string& text) {
  std::set<std::string> names;
  for (auto start = text.find("%{"); start != std::string::npos; start = text.find("%{", start + 2)) {
    names.insert(text.substr(start + 2, text.find('}', start) - start - 2));
  }
  return names;
}

TEST(Translate, FallsBackAlongShorterLocaleCodesToEnglish) {
  for (const auto* locale : {"cn", "cn-", "cn-Hans-SG", "cn-x-abc"}) {
    EXPECT_EQ(try_translate(locale, "hello"), "你好，世界") << locale;
  }
  for (const auto* locale : {"en", "en-US-x-foo", "zh-CN", "CN", "cn_CN", "fr", "-", "-x-x-", ""}) {
    EXPECT_EQ(try_translate(locale, "hello"), "Hello world") << locale;
  }
}

TEST(Translate, StartsInEnglishAndFollowsTheLocaleThatIsSet) {
  const ScopeExit restore([before = current_locale()] { set_locale(before); });
  EXPECT_EQ(translate("fix.failed", {{"error", "denied"}}), "Failed to fix ORVIK installation: denied");

  set_locale("cn-SG");
  EXPECT_EQ(current_locale(), "cn-SG");
  EXPECT_EQ(translate("fix.failed", {{"error", "denied"}}), "未能修复 ORVIK 安装：denied");
}

TEST(Translate, AKeyWithoutATextStandsForItself) {
  EXPECT_EQ(try_translate("cn", "no.such.key"), std::nullopt);
  EXPECT_EQ(translate("no.such.key", {{"name", "value"}}), "no.such.key");
}

TEST(Translate, FillsPlaceholdersInOnePass) {
  const struct {
    std::string_view key;
    NamedValues values;
    std::string_view expected;
  } cases[] = {
      {"purge.failed", {{"version", "%{error}"}, {"error", "busy"}}, "Failed to remove version %{error}: busy"},
      {"purge.failed", {{"error", "busy"}, {"unused", 1}}, "Failed to remove version %{version}: busy"},
      {"install.wizard_result", {}, "Wizard result: %{r}"},
      {"install.wizard_result", {{"r", "first"}, {"r", "second"}}, "Wizard result: first"},
      {"gui.installation.repository_progress", {{"percentage", 40}}, "Repository: 40%"},
  };
  for (const auto& [key, values, expected] : cases) {
    EXPECT_EQ(translate(key, values), expected);
  }
}

TEST(Translate, BothLocalesHaveTheSameKeysAndPlaceholders) {
  const auto english = texts_in("en.json");
  const auto chinese = texts_in("cn.json");
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(chinese.size(), english.size());

  for (const auto& [key, text] : english) {
    ASSERT_TRUE(chinese.contains(key)) << key;
    auto expected = placeholders_of(text);
    expected.erase("plural");  // Chinese nouns have no plural ending.
    EXPECT_EQ(placeholders_of(chinese.at(key)), expected) << key;
  }
}

TEST(Translate, WhatRunsSayOfEachOthersClaimsIsInChinese) {
  const auto english = texts_in("en.json");
  const auto chinese = texts_in("cn.json");
  const std::set<std::string> others = {
      "gui.installation.version_at_work",
      "install.removed_meanwhile",
      "installations.claimed",
      "installations.removed_meanwhile",
      "installations.replaced",
      "installations.replaced_by_several",
      "installations.waiting",
      "prerequisites.waiting",
      "python.waiting_for_environment",
      "remove.finished_meanwhile",
      "wizard.tools.waiting_for_download",
      "wizard.tools.waiting_for_tool",
  };
  for (const auto& [key, text] : english) {
    if (key.starts_with("claims.") || others.contains(key)) {
      // Every Chinese text of these has a character of the CJK block, in UTF-8 from E4 to E9.
      const std::string& translated = chinese.at(key);
      EXPECT_TRUE(translated != text && std::ranges::any_of(translated,
                                                            [](char byte) {
                                                              return static_cast<unsigned char>(byte) >= 0xE4 &&
                                                                     static_cast<unsigned char>(byte) <= 0xE9;
                                                            }))
          << key;
    }
  }
}

}  // namespace
}  // namespace qob
