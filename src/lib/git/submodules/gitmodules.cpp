#include "git/submodules/gitmodules.hpp"

#include "base/encodings.hpp"
#include "base/text.hpp"
#include "git/git_url.hpp"
#include "host/path.hpp"

namespace qob {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";

/// Reads git's configuration format from the front of a text, which ends like a line however far it is read.
class ConfigReader {
 public:
  explicit ConfigReader(std::string_view text) : rest_(text) {}

  /// Passes white space and comments.
  bool at_end() {
    for (rest_ = trim_start(rest_); starts_comment(peek()); rest_ = trim_start(rest_)) {
      skip_to_line_end();
    }
    return rest_.empty();
  }

  bool take_if(char expected) { return peek() == expected && take() == expected; }

  /// A key or the name of a section, in lower case, with the blanks after it.
  Result<std::string> name() {
    const std::string_view found = rest_.substr(0, rest_.find_first_not_of(kNameCharacters));
    if (found.empty()) {
      return fail("a name is expected before {}", debug_text(rest_.substr(0, 1)));
    }
    rest_ = trim_start(rest_.substr(found.size()), kBlanks);
    return to_lower(found);
  }

  /// After its opening quote.
  Result<std::string> subsection() {
    std::string text;
    while (!take_if('"')) {
      take_if('\\');
      if (peek() == '\n') {
        return fail("the name of a section lacks its closing quote");
      }
      text += take();
    }
    return text;
  }

  /// After the "=".
  Result<std::string> value() {
    std::string text;
    std::string blanks;
    bool quoted = false;
    while (peek() != '\n' && (quoted || !starts_comment(peek()))) {
      const char character = take();
      if (!quoted && kBlanks.find(character) != std::string_view::npos) {
        blanks += text.empty() ? "" : " ";
        continue;
      }
      text += std::exchange(blanks, "");
      if (character == '\\') {
        QOB_TRY(const std::string_view meaning, escape(take()));
        text += meaning;
      } else if (character == '"') {
        quoted = !quoted;
      } else {
        text += character;
      }
    }
    return quoted ? Result<std::string>(fail("a value lacks its closing quote")) : text;
  }

 private:
  static bool starts_comment(char character) { return character == '#' || character == ';'; }

  static Result<std::string_view> escape(char character) {
    switch (character) {
      case '\n': return "";
      case 'n': return "\n";
      case 't': return "\t";
      case 'b': return "\b";
      case '"': return "\"";
      case '\\': return "\\";
      default: return fail("a value holds an unknown escape");
    }
  }

  [[nodiscard]] char peek() const { return rest_.empty() ? '\n' : rest_.front(); }

  char take() {
    const char character = peek();
    rest_.remove_prefix(rest_.empty() ? 0 : 1);
    return character;
  }

  void skip_to_line_end() { rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size())); }

  std::string_view rest_;
};

/// Reads a header after its "[". Returns the submodule that the section is about; null for any other section.
Result<DeclaredSubmodule*> read_header(ConfigReader& reader, std::vector<DeclaredSubmodule>& submodules) {
  QOB_TRY(const std::string label, reader.name());
  // The older form of a header is [submodule.name].
  const auto dotted = split_once(label, ".");
  const std::string_view section = dotted ? dotted->first : label;
  auto name = dotted ? std::optional<std::string>(dotted->second) : std::nullopt;
  if (reader.take_if('"')) {
    QOB_TRY(name, reader.subsection());
  }
  if (!reader.take_if(']')) {
    return fail("the header of a section lacks its closing bracket");
  }
  if (section != "submodule" || !name) {
    return nullptr;
  }
  const auto known = std::ranges::find(submodules, *name, &DeclaredSubmodule::name);
  return known != submodules.end() ? &*known : &submodules.emplace_back(DeclaredSubmodule{.name = *name});
}

Result<void> read_setting(ConfigReader& reader, DeclaredSubmodule* submodule) {
  QOB_TRY(const std::string key, reader.name());
  QOB_TRY(std::string value, reader.take_if('=') ? reader.value() : "");
  if (submodule != nullptr && (key == "path" || key == "url")) {
    (key == "path" ? submodule->path : submodule->url) = std::move(value);
  }
  return {};
}

}  // namespace

Result<std::vector<DeclaredSubmodule>> parse_gitmodules(std::string_view text) {
  if (contains(text, std::string_view("\0", 1))) {
    return fail("it is not a text");
  }
  const std::string lines = replace_all(to_valid_utf8(without_byte_order_mark(text)), "\r\n", "\n");

  std::vector<DeclaredSubmodule> submodules;
  DeclaredSubmodule* current = nullptr;
  for (ConfigReader reader(lines); !reader.at_end();) {
    if (reader.take_if('[')) {
      QOB_TRY(current, read_header(reader, submodules));
    } else {
      QOB_CHECK(read_setting(reader, current));
    }
  }
  return submodules;
}

Result<void> check_declaration(const DeclaredSubmodule& submodule) {
  const auto& [name, path, url] = submodule;
  if (path.empty()) {
    return fail("The submodule '{}' was missing its 'path' field or it was empty", name);
  }
  if (path.starts_with('/') || Path(path).is_absolute()) {
    return fail("The path '{}' of submodule '{}' needs to be relative", path, name);
  }
  if (!stays_inside(path)) {
    return fail("The path '{}' would lead outside of the repository worktree", path);
  }
  if (url.empty()) {
    return fail("The submodule '{}' was missing its 'url' field or it was empty", name);
  }
  if (!check_git_url(url)) {
    return fail("The url of submodule '{}' could not be parsed", name);
  }
  return {};
}

}  // namespace qob
