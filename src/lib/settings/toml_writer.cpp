#include <algorithm>

#include "host/files.hpp"
#include "settings/fields.hpp"
#include "settings/settings.hpp"
#include "settings/toml_quoting.hpp"

namespace qob {
namespace {

std::string toml_value(bool flag) {
  return flag ? "true" : "false";
}

std::string toml_value(const std::string& text) {
  return quote_toml_string(text);
}

std::string toml_value(const Path& path) {
  return quote_toml_string(path.text());
}

std::string toml_value(const Strings& list) {
  Strings items;
  std::ranges::transform(list, std::back_inserter(items), quote_toml_string);
  return fmt::format("[{}]", join(items, ", "));
}

template <class Value>
std::string toml_line(std::string_view key, const Value& value) {
  return fmt::format("{} = {}\n", quote_toml_key(key), toml_value(value));
}

/// Keeps the tables for the end, since every key below a header would belong to its table.
class Document {
 public:
  template <class Value>
  void add(std::string_view name, const Value& value) {
    root_ += toml_line(name, value);
  }

  void add(std::string_view name, const ListsPerVersion& lists) {
    tables_ += fmt::format("\n[{}]\n", name);
    for (const auto& [version, list] : lists) {
      tables_ += toml_line(version, list);
    }
  }

  [[nodiscard]] std::string text() const { return std::string(trim_start(root_ + tables_, "\n")); }

 private:
  std::string root_;
  std::string tables_;
};

}  // namespace

Result<std::string> Settings::to_toml() const {
  QOB_CHECK(check_storable(*this));
  Document document;
  const Settings stored = storable_form(*this);
  for_each_field(stored, [&](std::string_view name, const auto& field) {
    if (field) {
      document.add(name, *field);
    }
  });
  return document.text();
}

Path Settings::saved_file() const {
  Path file = config_file_save_path.value_or(kSettingsFileName);
  if (is_directory(file)) {
    file /= kSettingsFileName;
  }
  return file;
}

Result<void> Settings::save_to_file() const {
  QOB_TRY(const auto text, to_toml());
  const Path file = saved_file();
  if (const Path directory = file.parent(); !directory.empty()) {
    QOB_CHECK(ensure_path(directory).map_error(context("Failed to create directory {}", directory)));
  }
  return replace_file(file, text);
}

}  // namespace qob
