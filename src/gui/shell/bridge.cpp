/*
 * Builds the JavaScript that sets up the page's side of the connection and that delivers messages
 * to it.
 */
#include "gui/shell/bridge.hpp"

#include "base/embedded.hpp"
#include "base/json.hpp"

namespace qob {

EmbeddedFiles shell_scripts();

namespace gui {

std::string bridge_script(std::string_view send) {
  return fmt::format("({})({});", *find_embedded(shell_scripts(), "bridge.js"), send);
}

std::string delivery_script(const std::string& message) {
  // Encoded as a JSON string, so quotes in the message cannot end the argument. The `?.` skips a
  // page without `window.qob`.
  return fmt::format("window.qob?.receive({});", to_compact_json(message));
}

}  // namespace gui
}  // namespace qob
