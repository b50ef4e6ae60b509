#include "gui/shell/page_files.hpp"

#include <brotli/decode.h>

#include <memory>

#include "base/log.hpp"
#include "base/result.hpp"
#include "base/text.hpp"
#include "gui/shell/content_type.hpp"

namespace qob::gui {
namespace {

constexpr unsigned kServerError = 500;
constexpr std::string_view kEntryDocument = "index.html";

std::string percent_decode(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    unsigned char byte = 0;
    const bool escaped = text.size() >= 3 && text[0] == '%' &&
                         std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
    bytes += escaped ? static_cast<char>(byte) : text[0];
    text.remove_prefix(escaped ? 3 : 1);
  }
  return bytes;
}

/// Without its leading "/".
std::string requested_path(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const auto after_scheme = split_once(url, "://");
  const auto after_host = split_once(after_scheme ? after_scheme->second : url, "/");
  auto path = after_host ? after_host->second : std::string_view();
  if (path.ends_with('/')) {
    path.remove_suffix(1);
  }
  return path.empty() ? std::string(kEntryDocument) : to_valid_utf8(percent_decode(path));
}

Result<std::string_view> find_with_fallbacks(EmbeddedFiles files, const std::string& path) {
  const std::string names[] = {path, path + ".html", path + "/index.html", std::string(kEntryDocument)};
  for (const auto& name : names) {
    if (&name != names) {
      log::debug("Asset `{}` not found; fallback to {}", path, name);
    }
    if (const auto stored = find_embedded(files, name)) {
      return *stored;
    }
  }
  return fail("asset not found: {}", path);
}

Result<std::string> decompress(std::string_view stored) {
  const std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  const auto* input = reinterpret_cast<const std::uint8_t*>(stored.data());
  auto input_left = stored.size();
  std::string bytes;
  auto step = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (step == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT || BrotliDecoderHasMoreOutput(decoder.get())) {
    std::size_t size = 0;
    step = BrotliDecoderDecompressStream(decoder.get(), &input_left, &input, &size, nullptr, nullptr);
    const auto* piece = BrotliDecoderTakeOutput(decoder.get(), &size);
    bytes.append(piece, piece + size);
  }
  if (!BrotliDecoderIsFinished(decoder.get())) {
    return fail("an embedded file is damaged");
  }
  return bytes;
}

}  // namespace

bool is_page_url(std::string_view url, std::string_view origin) {
  return url.starts_with(origin) && (url == origin || contains("/?#", url.substr(origin.size(), 1)));
}

PageResponse serve_page_file(EmbeddedFiles files, std::string_view url) {
  const auto path = requested_path(url);
  auto bytes = find_with_fallbacks(files, path).and_then(decompress);
  if (!bytes) {
    log::error(bytes.error().message);
    return {.status = kServerError, .content_type = "text/plain", .body = bytes.error().message};
  }
  return {.content_type = std::string(content_type_of(path, *bytes)), .body = std::move(*bytes)};
}

}  // namespace qob::gui
