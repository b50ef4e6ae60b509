#include "base/quoting.hpp"

#include "base/text.hpp"

namespace qob {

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
  return escaped;
}

}  // namespace qob
