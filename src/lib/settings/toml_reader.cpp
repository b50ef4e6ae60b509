// The shared library of toml++ is built without the syntax of TOML 1.1, so the parser is compiled here.
#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
// These macros configure toml++ and take effect only when they are defined before its header is
// included.
#define TOML_ENABLE_UNRELEASED_FEATURES 1
#define TOML_ENABLE_FORMATTERS 0
#define TOML_ENABLE_WINDOWS_COMPAT 0
// Without exceptions, `toml::parse` returns a result that holds either the table or the error, and
// `load_from_toml` tests it.
#define TOML_EXCEPTIONS 0
// Its parser asserts on some faulty texts, for which it also has an ordinary error.
#define TOML_ASSERT(condition) static_cast<void>(0)
#include <toml++/toml.h>

#include <algorithm>

#include "base/encodings.hpp"
#include "host/files.hpp"
#include "net/url.hpp"
#include "settings/fields.hpp"
#include "settings/settings.hpp"

namespace qob {
namespace {

/// Every dot of a key nests a table, which toml++ walks by recursion and without a limit. Settings need a few dozen.
constexpr int kMostDots = 2000;

// What is wrong and where, without the text itself; `report` brings the two together.
struct TomlFault {
  std::string message;
  toml::source_region place;
};

using TomlRead = Result<void, TomlFault>;

std::string line_at(std::string_view text, toml::source_position place) {
  const Strings lines = split_lines(text);
  // Positions count from 1. A line number of 0 wraps around to a huge index and gives an empty
  // line, as does one past the end.
  return place.line - 1 < lines.size() ? lines[place.line - 1] : "";
}

/// The message below the faulty line, in which the place is marked.
Error report(const TomlFault& fault, std::string_view text) {
  const auto [begin, end] = std::pair(fault.place.begin, fault.place.end);
  // A region that spans several lines, or has no width, is marked by a single caret at its start.
  const std::size_t width = end.line == begin.line && end.column > begin.column ? end.column - begin.column : 1;
  const std::string gutter(std::to_string(begin.line).size(), ' ');
  // The column counts from 1 and the shown line stands one space behind the bar, so as many spaces
  // as the column put the caret under its character. For `path = true` with a region from column 8
  // to 12, eight spaces and four carets mark the value.
  const std::string shown = fmt::format("{0} |\n{1} | {2}\n{0} |{3}{4}\n{5}", gutter, begin.line, line_at(text, begin),
                                        std::string(begin.column, ' '), std::string(width, '^'), fault.message);
  // The quoted line, and the message with it, may hold a mirror with its login, so the masking
  // covers the whole excerpt.
  return {fmt::format("TOML parse error at line {}, column {}\n{}", begin.line, begin.column, hide_credentials(shown)),
          ErrorKind::InvalidData};
}

TomlFault syntax_fault(const toml::parse_error& error, std::string_view text) {
  // The duplicate is recognized by the wording of the parser's message. Should that wording
  // change, the fault would be reported with the parser's own text and place.
  if (!contains(error.description(), "cannot redefine existing")) {
    return {std::string(error.description()), error.source()};
  }
  // The parser notices a duplicate only at its value. Outside an inline table the key is what starts the line.
  toml::source_position place = error.source().begin;
  // With a brace in the line the key may lie inside an inline table, so the parser's place is
  // kept. Otherwise the indentation gives the column: `  path = "b"` has 12 characters, 10 after
  // trimming, so the key starts at 3.
  if (const std::string line = line_at(text, place); !contains(line, "{")) {
    place.column = static_cast<toml::source_index>(line.size() - trim_start(line).size() + 1);
  }
  return {"duplicate key", {place, place}};
}

std::string describe(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "string " + debug_text(node.as_string()->get());
    case toml::node_type::integer: return fmt::format("integer `{}`", node.as_integer()->get());
    // The alternate form keeps the decimal point, so a value of 2.0 does not read like an integer.
    case toml::node_type::floating_point: return fmt::format("floating point `{:#}`", node.as_floating_point()->get());
    case toml::node_type::boolean: return fmt::format("boolean `{}`", node.as_boolean()->get());
    case toml::node_type::array: return "sequence";
    case toml::node_type::table: return "map";
    default: return "date or time";
  }
}

tl::unexpected<TomlFault> invalid_type(const toml::node& node, std::string_view expected) {
  return fail(TomlFault{fmt::format("invalid type: {}, expected {}", describe(node), expected), node.source()});
}

template <class Native, class Value>
TomlRead read_exact(const toml::node& node, Value& value, std::string_view expected) {
  // Gives null for a node of any other type, so nothing is converted: the integer 1 is refused for
  // a flag, and the number 5.1 for a text.
  const auto* found = node.as<Native>();
  if (!found) {
    return invalid_type(node, expected);
  }
  value = found->get();
  return {};
}

TomlRead read_toml(const toml::node& node, bool& flag) {
  return read_exact<bool>(node, flag, "a boolean");
}

TomlRead read_toml(const toml::node& node, std::string& text) {
  return read_exact<std::string>(node, text, "a string");
}

TomlRead read_toml(const toml::node& node, Path& path) {
  return read_exact<std::string>(node, path, "path string");
}

// Appends to `list`, which therefore has to come in empty. A faulty item is reported at its own
// place, not at that of the whole array.
TomlRead read_toml(const toml::node& node, Strings& list) {
  if (!node.is_array()) {
    return invalid_type(node, "a sequence");
  }
  for (const auto& item : *node.as_array()) {
    QOB_CHECK(read_toml(item, list.emplace_back()));
  }
  return {};
}

TomlRead read_toml(const toml::node& node, ListsPerVersion& lists) {
  if (!node.is_table()) {
    return invalid_type(node, "a map");
  }
  for (const auto& [version, list] : *node.as_table()) {
    // TOML refuses duplicate keys, so each version reaches its list once and the list starts out
    // empty.
    QOB_CHECK(read_toml(list, lists[std::string(version.str())]));
  }
  return {};
}

}  // namespace

Result<void> Settings::load_from_toml(std::string_view text) {
  text = without_byte_order_mark(text);
  // Has to come before the parser, whose recursion it bounds. Dots in strings and comments count
  // as well, so the limit is stricter than the real nesting; 2000 dots pass and 2001 fail.
  if (std::ranges::count(text, '.') > kMostDots) {
    return fail("TOML text is too complex: it holds more than {} dots", kMostDots);
  }
  const toml::parse_result parsed = toml::parse(text);
  if (!parsed) {
    return fail(report(syntax_fault(parsed.error(), text), text));
  }
  // Fields are read into a copy, so a fault in a later field does not leave the earlier ones
  // changed.
  Settings loaded = *this;
  QOB_CHECK(try_each_field(loaded, [&](std::string_view name, auto& field) {
    // Looks up only the names in the field table, so other keys of the text are ignored. With
    // several faults, the first in the order of that table is reported, not the first in the text.
    const toml::node* node = parsed.table().get(name);
    // `emplace` starts from an empty value, so a list in the file replaces the earlier one instead
    // of extending it. A field whose key is missing keeps what it had.
    const TomlRead read = node ? read_toml(*node, field.emplace()) : TomlRead();
    return read.map_error([&](const TomlFault& fault) { return report(fault, text); });
  }));
  *this = std::move(loaded);
  return {};
}

// Does not record where the settings came from; `build` sets `config_file` afterwards.
Result<void> Settings::load_from_file(const Path& file) {
  QOB_TRY(const auto text, read_text_file(file));
  return load_from_toml(text);
}

}  // namespace qob
