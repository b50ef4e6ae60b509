#pragma once

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "base/result.hpp"
#include "host/processes/work_stop.hpp"
#include "settings/version_paths.hpp"
#include "system/python/environment_claim.hpp"

namespace qob {

struct PythonEnvironmentRequest {
  std::string version;
  /// Holds the constraints file, and on Windows perhaps the standalone Python.
  Path tools_directory;
  Strings features;
  /// An unpacked offline archive. With it nothing is downloaded.
  std::optional<Path> offline_archive_directory;
  std::optional<std::string> pypi_mirror;
};

/// A checkout's virtual environment, begun as soon as its place is known: where there is none yet, `python -m venv`
/// runs while the checkout and the tools are fetched, and pip as soon as the checkout is there. One that is there is
/// left alone until `finish`, when the run has decided. What it logs waits for `finish`, and comes in the order of the
/// step that ran at that point: the interpreter, the package sources, the environment, the packages.
class EarlyEnvironment {
 public:
  EarlyEnvironment(VersionPaths paths, Path tools_directory);
  EarlyEnvironment(const EarlyEnvironment&) = delete;
  EarlyEnvironment& operator=(const EarlyEnvironment&) = delete;
  /// Ends the programs that still run. One that was not there before goes unless `finish` succeeded, so that nothing
  /// unfinished stands in the way of the next run; one that was there stays, marked unfinished where it is so, and the
  /// next run makes it anew.
  ~EarlyEnvironment();

  /// Fails where the wait for another run that works on the environment was called off, and this one then leaves it
  /// alone.
  [[nodiscard]] const Result<void>& claimed() const { return claim_.held(); }
  /// Once the checkout is there. Only the first request counts.
  void go_on(const PythonEnvironmentRequest& request);
  /// Waits for the end of the work and gives its records.
  Result<void> finish(const PythonEnvironmentRequest& request);

 private:
  struct Record {
    log::Level level;
    std::string message;
  };
  enum Part : std::size_t { Interpreter, Sources, Venv, Requirements, PartCount };

  EarlyEnvironment(VersionPaths paths, Path tools_directory, EnvironmentClaim claim);

  void cancel();
  bool began_before_the_standalone_python();
  Result<void> start_again(const PythonEnvironmentRequest& request);
  void work();
  void choose_interpreter();
  void make();
  Result<void> remake(const Error& reason);
  Result<void> complete(const PythonEnvironmentRequest& request);
  std::optional<PythonEnvironmentRequest> await_request();
  /// False when the work was cancelled first.
  bool await_leave_to_change();
  void enter(Part part);
  /// Gives the records of `part` from `first` on, and returns how many there are.
  std::size_t give(std::unique_lock<std::mutex>& lock, Part part, std::size_t first = 0);

  VersionPaths paths_;
  Path tools_directory_;
  /// Before anything else of it, and gone after everything else.
  EnvironmentClaim claim_;
  bool existed_;
  /// Whether `finish` succeeded.
  bool finished_ = false;
  /// Only the worker touches these until it has ended.
  std::string interpreter_;
  bool was_unfinished_ = false;
  Result<void> made_;
  Result<void> outcome_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<std::vector<Record>, PartCount> records_;
  Part part_ = Interpreter;
  bool done_ = false;
  std::optional<PythonEnvironmentRequest> request_;
  bool cancelled_ = false;
  bool finishing_ = false;
  /// Whether the interpreter is the standalone Python of the tools folder; none until it is chosen.
  std::optional<bool> with_standalone_python_;
  std::shared_ptr<WorkStop> stop_ = WorkStop::inside_current();
  std::stop_callback<std::function<void()>> on_stop_;
  std::jthread worker_;
};

/// Gives a checkout its virtual environment, with the requirements of the core and of the features. One that is there
/// is reused; when that fails or it was left unfinished, it is deleted and made anew.
Result<void> install_python_environment(const VersionPaths& paths, const PythonEnvironmentRequest& request);

}  // namespace qob
