#pragma once

#include <string>
#include <string_view>

// The scripts through which a web view connects the page with the program.
namespace qob::gui {

/// Gives the page `window.qob`. `send` is a JavaScript function that carries a text to the program.
std::string bridge_script(std::string_view send);

/// Hands `message` to the page, as data that is never run.
std::string delivery_script(const std::string& message);

}  // namespace qob::gui
