/*
 * Fetches the server's list of offline archives and reduces it to those this host can use. Each
 * entry kept gets its download address here, and the result is sorted by version. It also turns an
 * archive into JSON for the page and deletes a downloaded one.
 */
#include "gui/commands/installation/offline/offline_archives.hpp"

#include "base/json.hpp"
#include "catalogue/version_text.hpp"
#include "host/files.hpp"
#include "install/offline/archive_list.hpp"
#include "net/addresses.hpp"
#include "net/http.hpp"

namespace qob::gui {
namespace {

// Each step adds its own context, so the message tells a failed request, a refusing server, an
// unreadable body and a malformed list apart.
Result<std::vector<OfflineArchiveEntry>> fetch_archive_list() {
  QOB_TRY(const auto response, fetch_response({.url = addresses::offline_archives_list()})
                                   .map_error(context("Failed to fetch offline archive manifest")));
  // Checked before the body is parsed, so that an error page is reported by its HTTP status and
  // not as a malformed list.
  if (!response.head.success()) {
    return fail("Failed to fetch offline archive manifest: HTTP {}", response.head.status_text());
  }
  QOB_TRY(const auto text, response.text.map_error(context("Failed to read offline archive manifest")));
  return parse_offline_archives(text).map_error(context("Failed to parse offline archive manifest"));
}

}  // namespace

void to_json(Json& json, const OfflineArchiveInfo& archive) {
  json = {{"version", archive.version},
          {"platform", archive.platform},
          {"filename", archive.filename},
          {"size", archive.size},
          {"url", archive.url}};
}

Result<std::vector<OfflineArchiveInfo>> get_offline_archives() {
  std::vector<OfflineArchiveInfo> archives;
  const auto platform = offline_platform_tag();
  // A host without a platform tag gets an empty list, not an error, and no request is made.
  if (!platform) {
    return archives;
  }
  QOB_TRY(const auto entries, fetch_archive_list());
  for (const auto& entry : entries) {
    // The name becomes both a file in the cache folder and part of the address, so one that is no
    // plain component, such as "../a.zst", is left out.
    if (entry.status == "success" && entry.platform == platform && is_plain_name(entry.filename)) {
      archives.push_back({.version = entry.version,
                          .platform = entry.platform,
                          .filename = entry.filename,
                          .size = entry.size,
                          .url = addresses::offline_archive(entry.filename)});
    }
  }
  sort_versions_newest_first(archives, &OfflineArchiveInfo::version);
  return archives;
}

Result<void> delete_offline_archive(const std::string& path) {
  return exists(path) ? remove_file(path).map_error(context("Failed to delete archive")) : Result<void>();
}

}  // namespace qob::gui
