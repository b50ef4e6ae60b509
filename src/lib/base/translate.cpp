/*
 * Looks up message texts by locale and key and fills in their values. The embedded JSON files are
 * parsed once, at the first lookup, into a catalogue that then stays unchanged, so lookups need no
 * lock. The current locale is the one thing that changes; a mutex guards it, and `translate` takes
 * a copy of it for each message.
 */
#include "base/translate.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>

#include "base/embedded.hpp"
#include "base/text.hpp"

namespace qob {

/// The files of locales/, each named "<locale>.json".
EmbeddedFiles locale_files();

namespace {

constexpr std::string_view kDefaultLocale = "en";

using TextsByKey = std::map<std::string, std::string, std::less<>>;
using TranslationCatalogue = std::map<std::string_view, TextsByKey>;

struct LocaleSetting {
  std::mutex mutex;
  std::string code{kDefaultLocale};
};

// Created at the first call, so it is ready even for code that runs before `main`.
LocaleSetting& locale_setting() {
  static LocaleSetting setting;
  return setting;
}

TranslationCatalogue load_translation_catalogue() {
  TranslationCatalogue catalogue;
  for (const auto& file : locale_files()) {
    const auto locale = file.name.substr(0, file.name.rfind('.'));
    // "en.json" gives the key "en". The keys are views, so the embedded names have to outlive the
    // catalogue. Malformed JSON or a value that is not a string throws here.
    catalogue.emplace(locale, nlohmann::json::parse(file.content).get<TextsByKey>());
  }
  return catalogue;
}

std::optional<std::string_view> find_text(std::string_view locale, std::string_view key) {
  // The returned views point into this catalogue, which lives until the program exits.
  static const auto catalogue = load_translation_catalogue();
  const auto texts = catalogue.find(locale);
  if (texts == catalogue.end()) {
    return std::nullopt;
  }
  const auto text = texts->second.find(key);
  if (text == texts->second.end()) {
    return std::nullopt;
  }
  return text->second;
}

/// "en-US-x-foo" gives "en-US": an "-x" only introduces the private part that follows it.
std::string_view without_last_subtag(std::string_view locale) {
  constexpr std::string_view kPrivateUse = "-x";
  // Needs a "-" in `locale`: without one nothing would be cut, and the loop in `try_translate`
  // would not end.
  locale = locale.substr(0, locale.rfind('-'));
  while (locale.ends_with(kPrivateUse)) {
    locale.remove_suffix(kPrivateUse.size());
  }
  return locale;
}

}  // namespace

void set_locale(std::string_view locale) {
  auto& setting = locale_setting();
  const std::scoped_lock lock(setting.mutex);
  setting.code = locale;
}

std::string current_locale() {
  auto& setting = locale_setting();
  const std::scoped_lock lock(setting.mutex);
  return setting.code;
}

std::optional<std::string_view> try_translate(std::string_view locale, std::string_view key) {
  auto text = find_text(locale, key);
  // "de-AT" is tried first, then "de", then the default locale.
  while (!text && locale.find('-') != std::string_view::npos) {
    locale = without_last_subtag(locale);
    text = find_text(locale, key);
  }
  return text ? text : find_text(kDefaultLocale, key);
}

std::string translate(std::string_view key, const NamedValues& values) {
  // The values are names, paths and messages from outside, and the texts are shown.
  NamedValues shown = values;
  for (auto& value : shown) {
    // Shortening comes first because it finds words by their white space, and `printable` turns
    // line feeds and tabs into visible escapes that would join words together.
    value.text = printable(shortened(value.text));
  }
  return fill_placeholders(try_translate(current_locale(), key).value_or(key), "%{", "}", shown);
}

}  // namespace qob
