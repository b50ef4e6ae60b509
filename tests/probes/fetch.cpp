// Makes the library's requests. Results go to standard output, the log and the error to standard error.

#include <map>

#include "base/json.hpp"
#include "base/log.hpp"
#include "catalogue/features.hpp"
#include "catalogue/releases.hpp"
#include "catalogue/tools_loading.hpp"
#include "host/console.hpp"
#include "host/processes/process.hpp"
#include "net/download.hpp"
#include "net/http.hpp"
#include "net/mirror_latency.hpp"

namespace qob {
namespace {

// Progress becomes a two-element array: 512 bytes of 2048 give [512,2048], and [512,null] when the
// total is not known. The remaining kinds become a string.
Json describe(const DownloadProgress& progress) {
  using Kind = DownloadProgress::Kind;
  switch (progress.kind) {
    case Kind::Progress: return {progress.downloaded, progress.total};
    case Kind::Indeterminate: return {progress.downloaded, nullptr};
    case Kind::Complete: return "complete";
    default: return progress.text;
  }
}

/// URL, directory, attempts and perhaps a file name and a size. A failure is a part of the result.
Result<Json> download(const Strings& arguments) {
  // Begins as an array, so that a download without events prints [] and not null.
  Json events = Json::array();
  // The optional words go by position, so a size can only follow a file name. The numbers are
  // parsed by functions that throw on text that does not start with one.
  const auto file =
      download_file({.url = arguments.at(0),
                     .directory = arguments.at(1),
                     .file_name = arguments.size() > 3 ? std::optional(arguments[3]) : std::nullopt,
                     .max_size = arguments.size() > 4 ? std::optional(std::stoull(arguments[4])) : std::nullopt,
                     .attempts = std::stoi(arguments.at(2)),
                     .on_progress = [&](const auto& progress) { events.push_back(describe(progress)); }});
  // A failed download still returns a value, so the events before the failure are printed and the
  // probe exits with 0.
  return Json{{"events", events}, {file ? "sha256" : "error", file ? file->sha256 : file.error().message}};
}

// The texts keep the order of the URLs. The first failure ends the loop and drops those already
// fetched.
Result<Json> get(const Strings& urls) {
  Json texts;
  for (const auto& url : urls) {
    // A null Json has size 0 and turns into an array when indexed, so each text is appended.
    // Without URLs the result stays null.
    QOB_TRY(texts[texts.size()], fetch_text({.url = url}));
  }
  return texts;
}

Result<Json> get_impatiently(const Strings& urls) {
  return fetch_text({.url = urls.at(0), .stall_limit = std::chrono::seconds(1)});
}

Result<Json> latency(const Strings& urls) {
  return calculate_mirrors_latency(urls);
}

// Needs no words, but takes the parameter to fit the table of operations in main.
Result<Json> versions(const Strings&) {
  return fetch_releases().map([](const Releases& releases) { return Json(releases.versions); });
}

Result<Json> tools(const Strings& urls) {
  return fetch_tools_file(urls.at(0)).map([](const ToolsFile& catalogue) { return Json(catalogue.tools); });
}

Result<Json> features(const Strings& urls) {
  return fetch_requirements_metadata(urls.at(0)).map([](const auto& metadata) { return Json(metadata.features); });
}

}  // namespace
}  // namespace qob

int main(int argc, char** argv) {
  using namespace qob;
  // The shared signature lets one call serve every operation, with the words after its name as the
  // list.
  const std::map<std::string, Result<Json> (*)(const Strings&)> operations{
      {"download", download}, {"get", get},           {"get-impatiently", get_impatiently},
      {"latency", latency},   {"versions", versions}, {"tools", tools},
      {"features", features}};
  log::add_output(log::Level::Debug, [](std::string_view line) { write_console(StandardStream::Errors, line); });
  const auto arguments = program_arguments(argc, argv);
  // An unknown operation makes `at` throw, and nothing here catches it.
  const auto result = operations.at(arguments.at(0))({arguments.begin() + 1, arguments.end()});
  if (!result) {
    log::error(result.error().message);
    return 1;
  }
  write_console(StandardStream::Output, to_compact_json(*result));
}
