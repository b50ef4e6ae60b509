/*
 * Downloads a file to disk with retries, hashing it as it arrives. Each try is a new attempt
 * object that opens the target once the response head is accepted, then writes, hashes and counts
 * each chunk. After a failure, a second function reports it and either ends the retries or gives
 * the wait before the next. Addresses are stripped of their login before they are logged or
 * reported.
 */
#include "net/download.hpp"

#include "base/log.hpp"
#include "base/retry.hpp"
#include "base/sha256.hpp"
#include "host/file.hpp"
#include "host/files.hpp"
#include "net/http.hpp"
#include "net/url.hpp"

namespace qob {
namespace {

using Kind = DownloadProgress::Kind;

// Bounds the shift in `after_failure`, which would overflow an int at high attempt numbers.
constexpr int kMaxWaitDoublings = 10;

/// Another attempt would get as far, and no further.
bool is_final(const Error& error) {
  return error.kind == ErrorKind::TooLarge || error.kind == ErrorKind::StorageFull;
}

void report(const DownloadRequest& request, const DownloadProgress& progress) {
  if (request.on_progress) {
    request.on_progress(progress);
  }
}

// One try at the download. Digest, byte count and file belong to it alone, so nothing from a
// failed try enters the next one's digest. It keeps a reference to the request, which must outlive
// it.
class DownloadAttempt {
 public:
  DownloadAttempt(const DownloadRequest& request, Path target) : request_(request), target_(std::move(target)) {}

  Result<DownloadedFile> run() {
    // Closing is part of the result: an error on close fails the attempt, and `Complete` is sent
    // only after it.
    const auto received = stream_request({.url = request_.url,
                                          .headers = request_.headers,
                                          .max_body_size = request_.max_size,
                                          .stop = request_.stop},
                                         {.on_head = [this](const HttpHead& head) { return open_target(head); },
                                          .on_chunk = [this](std::string_view chunk) { return store(chunk); }})
                              .and_then([this] { return file_->close(); });
    if (!received) {
      return fail(without_partial_file(received.error()));
    }
    report(request_, {.kind = Kind::Complete});
    return DownloadedFile{.path = target_, .sha256 = digest_.finish()};
  }

 private:
  Result<void> open_target(const HttpHead& head) {
    // Tested before the file is created, so that an HTTP error leaves whatever is at the target
    // untouched.
    if (!head.success()) {
      return fail("HTTP error: {}", head.status_text());
    }
    total_ = head.content_length;
    const auto shown_url = hide_credentials(request_.url);
    if (!total_) {
      log::debug("No Content-Length header for {}; progress will be indeterminate", shown_url);
    }
    log::debug("Downloading {} to {}", shown_url, target_);
    QOB_TRY(file_, File::create(target_));
    return {};
  }

  Result<void> store(std::string_view chunk) {
    if (request_.stop.stop_requested()) {
      return fail("Download stopped");
    }
    // Written before it is hashed, so the digest covers only chunks whose write succeeded.
    QOB_CHECK(file_->write(chunk));
    digest_.update(chunk);
    downloaded_ += chunk.size();
    // Without a known length the total is sent as 0, and the kind tells the handler not to work
    // out a percentage.
    report(request_, {.kind = total_ ? Kind::Progress : Kind::Indeterminate,
                      .downloaded = downloaded_,
                      .total = total_.value_or(0)});
    return {};
  }

  /// A file that outgrew its size or filled the disk is of no use, and its room is needed.
  Error without_partial_file(const Error& error) {
    // After other errors the partial file stays where it is.
    if (!is_final(error)) {
      return error;
    }
    if (file_) {
      // Closes the file before it is removed, which Windows may otherwise refuse. If this attempt
      // opened no file, nothing is removed.
      file_.reset();
      // Only what this made: a download may be written into a device.
      if (const auto status = link_status(target_); status && status->type == FileType::File) {
        (void)remove_file(target_);
      }
    }
    return error.kind == ErrorKind::TooLarge ? context("{}", target_.name())(error) : error;
  }

  const DownloadRequest& request_;
  Path target_;
  std::optional<File> file_;
  Sha256 digest_;
  std::uint64_t downloaded_ = 0;
  std::optional<std::uint64_t> total_;
};

/// Reports a failed attempt, and decides on the next.
RetryDelay after_failure(const DownloadRequest& request, int attempt, const Error& error) {
  // A stop that was asked for is no failure to report: no warning, no `Error` message and no
  // further attempt.
  if (request.stop.stop_requested()) {
    return std::nullopt;
  }
  // A request for zero or fewer attempts still counts as one.
  const int attempts = std::max(request.attempts, 1);
  const auto url = hide_credentials(request.url);
  log::warn("Download attempt {}/{} failed for {}: {}", attempt, attempts, url, error);
  // Comes before the test for final errors, so that a last attempt is reported once, with the
  // number of attempts.
  if (attempt == attempts) {
    report(request,
           {.kind = Kind::Error, .text = fmt::format("All {} attempts failed for {}: {}", attempts, url, error)});
    return std::nullopt;
  }
  if (is_final(error)) {
    report(request, {.kind = Kind::Error, .text = fmt::format("Download failed for {}: {}", url, error)});
    return std::nullopt;
  }
  // The wait doubles: 2 seconds after attempt 1, 8 after attempt 3, and 1024 from attempt 10 on.
  const std::chrono::seconds wait(1 << std::min(attempt, kMaxWaitDoublings));
  log::info("Retry {}/{} for {} in {}.0s", attempt + 1, attempts, url, wait.count());
  return wait;
}

}  // namespace

std::optional<std::uint64_t> stated_size(std::uint64_t listed) {
  // A listed size of 0 means that none is known, not that the file is empty.
  return listed != 0 ? std::optional(listed) : std::nullopt;
}

std::string download_file_name(std::string_view url) {
  auto components = split_words(url, "/\\");
  std::erase(components, ".");
  return components.empty() || components.back() == ".." ? "file" : components.back();
}

Result<DownloadedFile> download_file(const DownloadRequest& request) {
  const auto name = request.file_name.value_or(download_file_name(request.url));
  // Holds for a name from the caller as well as for one from the address, before it is joined to
  // the directory. Failing here, outside `retry`, costs no attempt.
  if (!is_plain_name(name)) {
    return fail(Error{fmt::format("Invalid file name for a download: '{}'", name), ErrorKind::InvalidInput});
  }
  return retry([&](int) { return DownloadAttempt(request, request.directory / name).run(); },
               [&](int attempt, const Error& error) { return after_failure(request, attempt, error); });
}

}  // namespace qob
