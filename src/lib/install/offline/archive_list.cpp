#include "install/offline/archive_list.hpp"

#include "base/json_reader.hpp"
#include "base/text.hpp"

namespace qob {

JsonRead read_json(const JsonNode& node, OfflineArchiveEntry& entry) {
  return JsonRecord("OfflineArchiveEntry")
      .required("version", entry.version)
      .required("platform", entry.platform)
      .required("filename", entry.filename)
      .optional("size", entry.size)
      .optional("status", entry.status)
      .read(node);
}

Result<std::vector<OfflineArchiveEntry>> parse_offline_archives(std::string_view text) {
  return read_json_text<std::vector<OfflineArchiveEntry>>(text);
}

std::optional<std::string> offline_platform_tag(std::string_view host_platform) {
  const auto halves = split_once(host_platform, "-");
  if (!halves) {
    return std::nullopt;
  }
  const auto [system, processor] = *halves;
  if (!contains(Strings{"windows", "macos", "linux"}, system) || !contains(Strings{"x86_64", "aarch64"}, processor)) {
    return std::nullopt;
  }
  return fmt::format("{}-{}", system, processor == "x86_64" ? "x64" : processor);
}

}  // namespace qob
