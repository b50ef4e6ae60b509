#pragma once

#include <string_view>

namespace qob::gui {

/// By the signature of `bytes`, else by the extension of `path`, else HTML.
std::string_view content_type_of(std::string_view path, std::string_view bytes);

}  // namespace qob::gui
