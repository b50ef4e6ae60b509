/*
 * Gets the archive of one tool into the download folder while keeping other runs away from it.
 * `claim_tool` comes first: it claims the tool, looks whether it is installed, and claims the
 * archive only if it is not. `fetch_archive` then reuses an archive with the right checksum or
 * downloads it, and the caller must hold the `ClaimedTool` meanwhile. Both report their steps
 * through the same progress handler.
 */
#include "install/tools/fetch_tool.hpp"

#include "archive/checksum.hpp"
#include "base/log.hpp"
#include "base/translate.hpp"
#include "catalogue/tool_check.hpp"
#include "host/files.hpp"
#include "net/download.hpp"

namespace qob {
namespace {

using Kind = DownloadProgress::Kind;

// Takes the last part of the URL as the file name, so ".../tool.zip" gives "tool.zip".
// `claim_tool` asks this before anything else, because the archive and its lock file are named
// from the URL.
Result<void> check_file_name(const std::string& url) {
  const std::string name = Path(url).name();
  if (name.empty()) {
    return fail("Invalid filename in URL");
  }
  return is_valid_utf8(name) ? Result<void>() : fail("Invalid UTF-8 in filename");
}

// Only logs what it finds and leaves the decision to `claim_tool`, which also logs the case of an
// installed tool. An error is both logged here and returned.
Result<ToolInstallStatus> check_installation(const ToolJob& job) {
  auto status = verify_tool_installation(job.name, job.catalogue, job.paths.tool_install_directory)
                    .map_error(context("Error verifying tool '{}'", job.name));
  if (!status) {
    log::error(status.error().message);
  } else if (status->kind == ToolInstallStatus::Kind::NotInstalled) {
    log::info("Tool '{}' is not installed. Downloading...", job.name);
  } else if (status->kind == ToolInstallStatus::Kind::VersionMismatch) {
    log::warn("Tool '{}' is installed with version '{}', but expected '{}'. Reinstalling...", job.name, status->found,
              status->expected);
  }
  return status;
}

/// `Complete` of a download means only that the archive has arrived, not that its tool is done.
void forward_tool_progress(const DownloadProgress& message, const std::string& url,
                           const DownloadProgressHandler& on_progress) {
  // Other kinds are dropped. `claim_tool` and `fetch_archive` send `Start` and `Verified`
  // themselves, so letting them through could report a step twice.
  if (message.kind == Kind::Progress || message.kind == Kind::Error) {
    on_progress(message);
  } else if (message.kind == Kind::Complete) {
    on_progress({.kind = Kind::Downloaded, .text = url});
  }
}

Result<void> download_archive(const ToolJob& job, const DownloadProgressHandler& on_progress,
                              const std::stop_token& stop) {
  const Download& download = job.chosen.download;
  const auto file = download_file(
      {.url = download.url,
       .directory = job.paths.tool_download_directory,
       .max_size = stated_size(download.size),
       .on_progress =
           [&](const DownloadProgress& message) { forward_tool_progress(message, download.url, on_progress); },
       .stop = stop});
  // A failed transfer is reported twice, as an `Error` event and as the returned error. A wrong
  // digest further down gives the returned error alone.
  if (!file) {
    on_progress({.kind = Kind::Error, .text = file.error().message});
    return fail(context("Download failed")(file.error()));
  }
  if (file->sha256 != download.sha256) {
    // The bad file is removed before the mismatch is reported, so that it does not stay under the
    // archive's name. If it cannot be removed, that error is returned instead.
    QOB_CHECK(remove_file(file->path));
    // The name alone: the file is gone, and usage reports tell errors apart by words that a folder's name may hold.
    return fail("Downloaded file is corrupted: {} has the SHA-256 digest {}, but the catalogue gives {}",
                file->path.name(), file->sha256, download.sha256);
  }
  return {};
}

/// Says once that this run waits, and for what.
Result<WorkClaim> take(const Path& place, ClaimKind kind, const std::string& text, const std::stop_token& stop,
                       const std::function<void()>& before_waiting) {
  const auto say_so = [&] {
    // `before_waiting` is called without a test, so callers must pass a function that is not
    // empty.
    log::info(text);
    before_waiting();
  };
  // Another run's clean-up takes the downloads folder away once it is empty.
  return kind == ClaimKind::Download ? WorkClaim::take_remaking_folder(place, kind, say_so, stop)
                                     : WorkClaim::take(place, kind, say_so, stop);
}

/// Named in the install directory, which is there already, where the tool's own folder may not be yet.
/// What the claim on a tool is taken on, the same for every run whatever its version's folder.
Path claimed_tool_place(const Path& tools, const std::string& name, const std::string& version) {
  // "cmake" in version "3.30" gives the place "cmake-3.30" directly under the install directory.
  return tools / fmt::format("{}-{}", name, version);
}

Result<WorkClaim> take_tool(const ToolJob& job, const std::stop_token& stop,
                            const std::function<void()>& before_waiting) {
  return take(claimed_tool_place(job.paths.tool_install_directory, job.name, job.chosen.version), ClaimKind::Tool,
              translate("wizard.tools.waiting_for_tool", {{"tool", job.name}, {"version", job.chosen.version}}), stop,
              before_waiting);
}

Result<WorkClaim> take_archive(const ToolJob& job, const std::stop_token& stop,
                               const std::function<void()>& before_waiting) {
  return take(job.archive(), ClaimKind::Download,
              translate("wizard.tools.waiting_for_download", {{"file", job.archive().name()}}), stop, before_waiting);
}

}  // namespace

// Builds its paths with the same helpers as `ToolJob` and the claims, so a change to the naming in
// one has to be made in the other. The hidden name is made anew at each call, so it serves to
// judge the path and not to find a draft that exists.
std::vector<Path> places_made_for(const std::string& name, const ToolDownload& chosen, const VersionPaths& paths) {
  const Path directory = tool_directory(paths.tool_install_directory, name, chosen.version);
  const Path archive = paths.tool_download_directory / download_file_name(chosen.download.url);
  return {directory, directory.parent() / fresh_hidden_name(), archive,
          WorkClaim::lock_file(claimed_tool_place(paths.tool_install_directory, name, chosen.version), ClaimKind::Tool),
          WorkClaim::lock_file(archive, ClaimKind::Download)};
}

// Named after the URL alone, so two tools whose URLs end in the same file name share one archive
// and one claim.
Path ToolJob::archive() const {
  return paths.tool_download_directory / download_file_name(chosen.download.url);
}

Path ToolJob::directory() const {
  return tool_directory(paths.tool_install_directory, name, chosen.version);
}

Result<std::optional<ClaimedTool>> claim_tool(const ToolJob& job, const DownloadProgressHandler& on_progress,
                                              const std::stop_token& stop,
                                              const std::function<void()>& before_waiting) {
  const Download& download = job.chosen.download;
  QOB_CHECK(check_file_name(download.url));
  // Taken before the check below, so that no other run can install the tool between the check and
  // what follows from it.
  QOB_TRY(auto tool, take_tool(job, stop, before_waiting));
  QOB_TRY(const auto status, check_installation(job));
  if (status.kind == ToolInstallStatus::Kind::Installed) {
    // An installed tool goes straight to `Verified` and `Complete`, without a `Start`, so a
    // listener must not count on one. The claim on the tool ends with this return, as there is
    // nothing left to guard.
    on_progress({.kind = Kind::Verified, .text = download.url, .already_installed = true});
    on_progress({.kind = Kind::Complete});
    log::info("Tool '{}' is already installed with the correct version: {}", job.name, status.found);
    return std::optional<ClaimedTool>();
  }
  // Sent before the wait for the archive, so the tool already counts as begun while another run
  // still holds the file.
  on_progress({.kind = Kind::Start, .text = download.url});
  // Always after the tool's claim, so that no two runs wait for each other.
  QOB_TRY(auto archive, take_archive(job, stop, before_waiting));
  // Both claims pass to the caller and last as long as it keeps the result.
  return std::optional(ClaimedTool{.tool = std::move(tool), .archive = std::move(archive)});
}

Result<void> fetch_archive(const ToolJob& job, const DownloadProgressHandler& on_progress,
                           const std::stop_token& stop) {
  // `value_or(false)` treats an archive that is absent or cannot be read like one with the wrong
  // digest: it is downloaded. An archive that matches, such as one copied from an offline archive,
  // needs no network.
  if (!verify_file_checksum(job.chosen.download.sha256, job.archive()).value_or(false)) {
    QOB_CHECK(download_archive(job, on_progress, stop));
  }
  // Sent on both paths, so for a reused archive `Verified` comes without any byte counts or
  // `Downloaded` before it.
  on_progress({.kind = Kind::Verified, .text = job.chosen.download.url});
  return {};
}

}  // namespace qob
