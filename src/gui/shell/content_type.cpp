/*
 * Finds a file's content type from its first bytes, then from its extension, and falls back to
 * HTML.
 */
#include "gui/shell/content_type.hpp"

#include "base/text.hpp"

namespace qob::gui {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHtml = "text/html";

struct Mark {
  std::string_view text;
  std::string_view content_type;
};

// The sv suffix keeps the zero bytes. As a plain literal, "\0\0\1\0" would end at its first zero
// and become an empty prefix, which matches any file.
constexpr Mark kSignatures[] = {
    {"\x89PNG", "image/png"},
    {"\xFF\xD8\xFF", "image/jpeg"},
    {"GIF8", "image/gif"},
    {"\0\0\1\0"sv, "image/vnd.microsoft.icon"},
    {"OTTO\0"sv, "application/font-sfnt"},
    {"\0\1\0\0\0"sv, "application/font-sfnt"},
    {"wOFF", "application/font-woff"},
    {"wOF2", "application/font-woff"},
};

constexpr Mark kExtensions[] = {
    {"bin", "application/octet-stream"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

std::optional<std::string_view> type_by_signature(std::string_view bytes) {
  for (const auto& [signature, content_type] : kSignatures) {
    if (bytes.starts_with(signature)) {
      return content_type;
    }
  }
  // RIFF is a container for other formats too, so bytes 8 to 11 must read WEBP. The size is tested
  // first because substr throws when it starts beyond the end.
  if (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  // Sixteen characters after the leading blanks are enough, as "<!doctype html" has 14.
  const auto start = to_lower(trim_start(bytes).substr(0, 16));
  return start.starts_with("<!doctype html") || start.starts_with("<html") ? std::optional(kHtml) : std::nullopt;
}

}  // namespace

std::string_view content_type_of(std::string_view path, std::string_view bytes) {
  // For an .svg the extension decides, whatever its first bytes are.
  if (const auto content_type = path.ends_with(".svg") ? std::nullopt : type_by_signature(bytes)) {
    return *content_type;
  }
  // Without a dot rfind gives npos, and npos + 1 is 0, so the whole path is looked up: "index" is
  // not in the table and counts as HTML.
  const auto* mark = std::ranges::find(kExtensions, path.substr(path.rfind('.') + 1), &Mark::text);
  return mark == std::end(kExtensions) ? kHtml : mark->content_type;
}

}  // namespace qob::gui
