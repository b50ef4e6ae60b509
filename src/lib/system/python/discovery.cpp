/*
 * Finds a Python interpreter on PATH and judges it by running it with --version. There are two
 * measures: the search accepts only versions within the supported range, while the probe accepts
 * whatever Python 3 can run a line of code. Each question starts the interpreter anew, as nothing
 * is remembered between calls.
 */
#include "system/python/discovery.hpp"

#include "base/log.hpp"
#include "base/pattern.hpp"
#include "catalogue/version_text.hpp"
#include "host/files.hpp"
#include "host/processes/command_executor.hpp"
#include "host/search_path.hpp"

namespace qob {
namespace {

// The lower bound is included and the upper one is not: 3.10.0 and 3.14.9 are supported, 3.15.0 is
// not.
constexpr std::string_view kOldestSupported = "3.10.0";
constexpr std::string_view kFirstUnsupported = "3.15.0";

/// The second word of "Python 3.12.4", split at its dots.
Strings version_parts(std::string_view version_output) {
  const Strings words = split_words(version_output);
  return words.size() < 2 ? Strings() : split(words[1], ".");
}

SanityCheckResult judge_version(const std::string& version) {
  // Group 1 is the release and group 2 a pre-release suffix with its hyphen. "3.12.4" gives only
  // the release, and "3.13.0-rc1" is refused as a pre-release. Python's own spelling "3.13.0rc1"
  // has no hyphen, does not match, and is refused as unparsable.
  const auto semantic = Pattern::compile(R"(\A(\d+\.\d+\.\d+)(-[\w.-]+)?(\+[\w.-]+)?\z)");
  const auto groups = semantic->search(version);
  if (!groups) {
    return {"Failed to parse Python version: " + version, false, SanityCheck::Version};
  }
  const std::string& release = *(*groups)[1];
  const bool is_pre_release = (*groups)[2].has_value();
  if (is_pre_release || compare_versions(release, kOldestSupported) < 0 ||
      compare_versions(release, kFirstUnsupported) >= 0) {
    return {
        fmt::format("Python {} is not supported (required: >={}, <{})", version, kOldestSupported, kFirstUnsupported),
        false, SanityCheck::Version};
  }
  return {"Python " + version, true, SanityCheck::Version};
}

}  // namespace

Result<std::string> find_python() {
  // Each name offers one candidate. If the first python3 on PATH is 3.9, the search goes on to
  // "python" and does not look at a python3 further along PATH.
  for (const char* name : {"python3", "python", "python3.exe", "python.exe"}) {
    const auto candidate = list_python_candidates(name);
    if (candidate && check_python_version_supported(*candidate).passed) {
      log::info("Found working Python 3: {}", *candidate);
      return *candidate;
    }
  }
  return fail("No working Python 3 found");
}

std::string find_python_or_default() {
  return find_python().value_or("python3");
}

// Gives one path, not a list: aliases are passed over until a real program turns up.
std::optional<std::string> list_python_candidates(std::string_view name) {
  for (const Path& program : find_programs(name)) {
    if (!is_app_execution_alias(program)) {
      return program.text();
    }
    log::info("Skipping App Execution Alias: {}", program);
  }
  return std::nullopt;
}

bool probe_python_candidate(const std::string& interpreter) {
  const auto run = execute_command(interpreter, {"--version"});
  if (!run) {
    return false;
  }
  // Python 2 answers on standard error.
  const std::string& answer = contains(run->output, "Python") ? run->output : run->errors;
  // "Python 2.7.18" yields "2" and is turned down here; an answer of fewer than two words yields
  // no parts at all.
  if (const Strings parts = version_parts(answer); parts.empty() || parts[0] != "3") {
    return false;
  }
  if (contains(answer, "Microsoft Store")) {
    log::debug("{} appears to be a Microsoft Store stub, skipping", interpreter);
    return false;
  }
  // Answering --version does not prove that the interpreter works, so it must also run a statement
  // and exit with 0. A failure to start counts as no.
  return execute_command(interpreter, {"-c", "import sys; sys.exit(0)"}).map(&CommandOutput::success).value_or(false);
}

// Reads the version from standard output alone, so an interpreter that answers on standard error
// is judged on an empty text and fails to parse. When the run itself fails, the message is what it
// wrote to standard error, or why it could not start.
SanityCheckResult check_python_version_supported(const std::string& interpreter) {
  const auto run = execute_command(interpreter, {"--version"});
  if (!run || !run->success()) {
    return {run ? to_valid_utf8(trim(run->errors)) : run.error().message, false, SanityCheck::Version};
  }
  return judge_version(replace_all(to_valid_utf8(trim(run->output)), "Python ", ""));
}

Result<std::string> get_python_version(const std::string& interpreter) {
  QOB_TRY(const auto run,
          execute_command(interpreter, {"--version"}).map_error(context("Failed to execute Python version check")));
  if (!run.success()) {
    return fail("Failed to get Python version: {}", to_valid_utf8(run.errors));
  }
  const std::string answer = to_valid_utf8(run.output);
  const Strings parts = version_parts(answer);
  if (parts.size() < 2) {
    return fail("Could not parse Python version from: {}", answer);
  }
  // The patch number is left out because wheel directories are looked up by this shorter form.
  return parts[0] + "." + parts[1];
}

}  // namespace qob
