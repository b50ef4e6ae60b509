#include "activation/templates.hpp"

#include "base/embedded.hpp"
#include "base/text.hpp"

namespace qob {

EmbeddedFiles activation_templates();

std::string render_template(std::string_view name, const NamedValues& values) {
  return fill_placeholders(find_embedded(activation_templates(), name).value(), "{{", "}}", values);
}

std::string with_windows_line_ends(std::string_view text) {
  return replace_all(replace_all(text, "\r\n", "\n"), "\n", "\r\n");
}

}  // namespace qob
