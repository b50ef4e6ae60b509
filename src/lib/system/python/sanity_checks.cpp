/*
 * Probes a Python interpreter with a series of small runs and collects one result for each. The
 * alias and version checks come first, one after the other, and an interpreter of an unsupported
 * version gets no further. The remaining five run at the same time, each on its own thread and in
 * its own temporary folder, and are gathered in the order of the `SanityCheck` enumerators.
 */
#include "system/python/sanity_checks.hpp"

#include <future>

#include "base/embedded.hpp"
#include "base/log.hpp"
#include "host/files.hpp"
#include "host/processes/command_executor.hpp"
#include "host/temporary.hpp"
#include "system/python/discovery.hpp"
#include "system/python/https_test_server.hpp"

namespace qob {

EmbeddedFiles python_scripts();

namespace {

SanityCheckResult check_app_alias(const std::string& python) {
  if (!is_app_execution_alias(python)) {
    return {"No App Execution Alias conflict detected", true, SanityCheck::AppAlias};
  }
  log::warn("Python is an App Execution Alias — remaining checks will likely fail");
  return {"Python resolves to a Windows App Execution Alias (Microsoft Store stub)", false, SanityCheck::AppAlias};
}

/// Both "-c" and "-m" import from the working directory first, so a json.py of the user's would spoil the check.
Result<CommandOutput> run_in_empty_folder(const std::string& python, Strings arguments, Variables environment = {}) {
  // `folder` is a local so that it outlives the run. The venv check also relies on it: its
  // relative path "probe" lands in there.
  QOB_TRY(const auto folder,
          TemporaryDirectory::create().map_error(context("Failed: could not create temp directory")));
  return run_command({.program = python,
                      .arguments = std::move(arguments),
                      .environment = std::move(environment),
                      .directory = folder.path()});
}

SanityCheckResult check_by_running(SanityCheck check, const std::string& python, Strings arguments) {
  return make_check_result(check, run_in_empty_folder(python, std::move(arguments)));
}

SanityCheckResult check_https(const std::string& python) {
  // The server has to live until the script has ended, since its destructor stops the thread that
  // answers.
  const auto server = HttpsTestServer::start();
  if (!server) {
    log::debug("local TLS test server: {}", server.error());
    return {"Failed: could not start local TLS test server", false, SanityCheck::Ssl};
  }
  const std::string script = replace_all(*find_embedded(python_scripts(), "https_check.py"), "\n", "\r\n");
  // The script learns the port and the certificate to trust from its environment, as both are new
  // with each server.
  const Variables environment = {{"QOB_HTTPS_TEST_PORT", std::to_string(server->port())},
                                 {"QOB_HTTPS_TEST_CERT", server->certificate()}};
  return make_check_result(SanityCheck::Ssl, run_in_empty_folder(python, {"-c", script}, environment));
}

}  // namespace

std::vector<SanityCheckResult> run_python_sanity_checks(const std::optional<std::string>& interpreter) {
  const std::string python = interpreter ? *interpreter : find_python_or_default();
  std::vector results = {check_app_alias(python), check_python_version_supported(python)};
  // `back()` is the version check. A failed alias check alone does not end the list here.
  if (!results.back().passed) {
    return results;
  }

  // They are independent, and making an environment takes longer than all the others together.
  const auto start = [&](SanityCheck check, Strings arguments) {
    // `std::async` copies the interpreter's path and the arguments into the new thread's call, so
    // the threads share no strings.
    return std::async(std::launch::async, check_by_running, check, python, std::move(arguments));
  };
  std::future<SanityCheckResult> running[] = {
      start(SanityCheck::Pip, {"-m", "pip", "--version"}),
      start(SanityCheck::Venv, {"-m", "venv", "probe"}),
      start(SanityCheck::Stdlib, {"-c", "import json\r\nimport os\r\nimport platform"}),
      start(SanityCheck::Ctypes, {"-c", "from ctypes import *"}),
      std::async(std::launch::async, check_https, python),
  };
  // Waiting in starting order keeps the results in enumerator order, whichever check ends first.
  for (auto& check : running) {
    results.push_back(check.get());
  }
  return results;
}

}  // namespace qob
