#include "base/quoting.hpp"

#include "base/text.hpp"

namespace qob {
namespace {

std::string escape_for_cmd(std::string_view text, bool in_quotes) {
  std::string escaped;
  for (const char character : text) {
    const auto is_one_of = [character](std::string_view set) { return set.find(character) != std::string_view::npos; };
    if (is_one_of(kBatchLineEnds)) {
      continue;
    }
    if (character == '%') {
      escaped += '%';
    } else if (in_quotes) {
      // Between quotes nothing can be escaped, so a quote ends them and the rest is written as outside.
      in_quotes = character != '"';
    } else if (is_one_of("^&|<>()\"")) {
      escaped += '^';
    }
    escaped += character;
  }
  return escaped;
}

}  // namespace

std::string quote_shell(std::string_view text) {
  return "'" + replace_all(text, "'", R"('\'')") + "'";
}

std::string quote_powershell(std::string_view text) {
  std::string escaped(text);
  for (const std::string quote : {"'", "\u2018", "\u2019", "\u201A", "\u201B"}) {
    escaped = replace_all(escaped, quote, quote + quote);
  }
  return "'" + escaped + "'";
}

std::string escape_powershell(std::string_view text) {
  std::string escaped(text);
  // The backtick comes first, so that the ones added here stay single.
  for (const std::string special : {"`", "$", "\"", "\u201C", "\u201D", "\u201E"}) {
    escaped = replace_all(escaped, special, "`" + special);
  }
  return replace_all(replace_all(escaped, "\r", "`r"), "\n", "`n");
}

std::string escape_batch(std::string_view text) {
  return escape_for_cmd(text, false);
}

std::string quote_batch(std::string_view text) {
  return '"' + escape_for_cmd(text, true) + '"';
}

std::string escape_batch_path(std::string_view path) {
  return escape_for_cmd(replace_all(path, "\"", ""), true);
}

}  // namespace qob
