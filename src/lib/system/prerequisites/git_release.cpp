#include "system/prerequisites/git_release.hpp"

#include "base/json.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "host/system_facts.hpp"
#include "host/temporary.hpp"
#include "net/addresses.hpp"
#include "net/download.hpp"
#include "net/http.hpp"

namespace qob {
namespace {

/// As the manifest names it.
std::string architecture() {
  const std::string machine = machine_architecture();
  return machine == "aarch64" ? "arm64" : machine;
}

Result<Json> download_json(DownloadRequest request, std::string_view failure) {
  QOB_TRY(const auto directory, TemporaryDirectory::create());
  request.directory = directory.path();
  request.max_size = kMaxTextSize;
  QOB_TRY(const auto file, download_file(request).map_error(context("{}", failure)));
  return read_text_file(file.path).and_then(parse_json);
}

std::string text_of(const Json& object, const std::string& key) {
  return text_member(object, key).value_or("");
}

/// The file of this name is written and deleted later.
Result<ArchiveSource> with_plain_name(ArchiveSource source) {
  if (!is_plain_name(source.file_name)) {
    return fail("Invalid file name for the Git archive: {}", debug_text(source.file_name));
  }
  return source;
}

Result<ArchiveSource> release_from_manifest() {
  QOB_TRY(const Json manifest,
          download_json({.url = addresses::git_manifest(), .file_name = "git-windows-latest.json", .attempts = 1},
                        "Failed to download Git manifest from S3"));
  const Json entry = manifest.contains(architecture()) ? manifest[architecture()] : Json();
  for (const char* key : {"filename", "url"}) {
    if (text_of(entry, key).empty()) {
      return fail("No {} for arch '{}' in S3 manifest", key, architecture());
    }
  }
  return with_plain_name({text_of(entry, "url"), text_of(entry, "filename"), text_of(entry, "sha256")});
}

Result<std::string> asset_label() {
  if (architecture() != "x86_64" && architecture() != "arm64") {
    return fail("Unsupported architecture for Git for Windows: {}", architecture());
  }
  return architecture() == "x86_64" ? "64-bit" : "arm64";
}

/// GitHub states it as "sha256:<digits>".
std::string asset_sha256(const Json& asset) {
  const std::string digest = text_of(asset, "digest");
  const auto halves = split_once(digest, ":");
  return halves && halves->first == "sha256" ? std::string(halves->second) : "";
}

Result<ArchiveSource> release_from_github() {
  QOB_TRY(const auto label, asset_label());
  // The API refuses a request without a User-Agent.
  QOB_TRY(const Json release, download_json({.url = addresses::git_latest_release(),
                                             .file_name = "git-for-windows-latest.json",
                                             .headers = {"User-Agent: qev-orvik-installer"}},
                                            "Failed to fetch Git for Windows release from GitHub"));
  if (!release.contains("assets") || !release["assets"].is_array()) {
    return fail("No assets found in GitHub release response");
  }
  for (const Json& asset : release["assets"]) {
    const std::string name = text_of(asset, "name");
    if (name.starts_with("Git-") && name.ends_with(".tar.bz2") && contains(name, label)) {
      log::debug("Found latest Git for Windows on GitHub: {}", name);
      return with_plain_name({text_of(asset, "browser_download_url"), name, asset_sha256(asset)});
    }
  }
  return fail("Could not find Git tar.bz2 asset for architecture '{}' in latest Git for Windows release", label);
}

}  // namespace

Result<ArchiveSource> find_git_release() {
  auto release = release_from_manifest();
  if (release) {
    log::debug("Using S3 mirror for Git for Windows download");
    return release;
  }
  log::debug("S3 Git manifest unavailable ({}), falling back to GitHub API", release.error());
  return release_from_github();
}

}  // namespace qob
