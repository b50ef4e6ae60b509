#pragma once

#include <string>
#include <string_view>

#include "base/embedded.hpp"

namespace qob::gui {

inline constexpr char kPageScheme[] = "qob";
inline constexpr char kPageOrigin[] = "qob://localhost";
/// For a web view that serves no scheme of the program's own. A name under "localhost" never leaves the machine, and
/// counts as a secure origin.
inline constexpr char kPageHostOrigin[] = "http://qob.localhost";

/// Whether `url` belongs to the embedded page at `origin`. Nothing else may be shown in the window, or call the
/// program.
bool is_page_url(std::string_view url, std::string_view origin = kPageOrigin);

struct PageResponse {
  unsigned status = 200;
  std::string content_type;
  std::string body;
};

/// Answers a request of the web view from `files`, which are compressed with Brotli. A path that names no file is
/// answered with the page itself.
PageResponse serve_page_file(EmbeddedFiles files, std::string_view url);

}  // namespace qob::gui
