#include "system/python/framework_environment.hpp"

#include "base/log.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "host/trees.hpp"
#include "system/prerequisites/install.hpp"
#include "system/python/constraints.hpp"
#include "system/python/discovery.hpp"
#include "system/python/venv.hpp"

namespace qob {
namespace {

Path standalone_python(const Path& tools_directory) {
  return tools_directory / "python" / "python";
}

bool has_whole_standalone_python(const Path& tools_directory) {
  const Path standalone = standalone_python(tools_directory);
  return (exists(standalone) || exists(standalone.text() + ".exe")) &&
         !is_half_unpacked(SharedPrerequisite::Python, tools_directory);
}

/// The standalone Python once no run unpacks it any more, since a process started from it meanwhile would keep the
/// file that the unpacking must replace: the checks beside this work may be installing it, or unpacking again what a
/// killed run left unpacked in part. None where it is not whole then.
std::optional<Path> whole_standalone_python(const Path& tools_directory) {
  const Path place = shared_prerequisite_place(SharedPrerequisite::Python, tools_directory);
  if (is_half_unpacked(SharedPrerequisite::Python, tools_directory) ||
      WorkClaim::is_held(place, ClaimKind::Prerequisite)) {
    // Waited for and let go of at once, so that the checks never wait for the probe. Their own lines tell what they
    // do meanwhile.
    const auto unsaid = [] {};
    if (!WorkClaim::take(place, ClaimKind::Prerequisite, unsaid, current_work_token())) {
      return std::nullopt;
    }
  }
  const Path standalone = standalone_python(tools_directory);
  return has_whole_standalone_python(tools_directory) && probe_python_candidate(standalone.text())
             ? std::optional(standalone)
             : std::nullopt;
}

std::vector<Path> requirement_files(const Path& checkout, const Strings& features) {
  const Path directory = checkout / "tools" / "requirements";
  std::vector files = {directory / "requirements.core.txt"};
  for (const auto& feature : features) {
    const Path file = directory / fmt::format("requirements.{}.txt", feature);
    if (!exists(file)) {
      log::warn("requirements file not found: {}", file);
    } else if (!contains(files, file)) {
      files.push_back(file);
    }
  }
  return files;
}

Result<Path> wheels_for(const std::string& interpreter, const Path& archive_directory) {
  QOB_TRY(const auto version, get_python_version(interpreter).map_error(context("Failed to detect Python version")));
  log::info("Detected Python version: {}", version);
  if (const auto wheels = find_wheels_directory(archive_directory, version)) {
    return *wheels;
  }
  return fail(
      "No compatible wheel directory found for Python {}. Available wheel directories should be named like "
      "'wheels_py311', 'wheels_py312', etc.",
      version);
}

Result<PipOptions> package_sources(const Path& checkout, const std::string& interpreter,
                                   const PythonEnvironmentRequest& request) {
  const Path constraints = request.tools_directory / constraints_file_name(checkout, request.version);
  if (!request.offline_archive_directory) {
    return PipOptions{.constraints = download_constraints(constraints), .mirror = request.pypi_mirror};
  }
  PipOptions options;
  QOB_TRY(options.constraints, copy_constraints(*request.offline_archive_directory, constraints));
  QOB_TRY(options.wheel_directory, wheels_for(interpreter, *request.offline_archive_directory));
  return options;
}

}  // namespace

EarlyEnvironment::EarlyEnvironment(VersionPaths paths, Path tools_directory)
    : EarlyEnvironment(paths, tools_directory, EnvironmentClaim(paths.python_venv_path)) {}

EarlyEnvironment::EarlyEnvironment(VersionPaths paths, Path tools_directory, EnvironmentClaim claim)
    : paths_(std::move(paths)),
      tools_directory_(std::move(tools_directory)),
      claim_(std::move(claim)),
      existed_(exists(paths_.python_venv_path)),
      on_stop_(stop_->token(),
               [this] {
                 {
                   const std::scoped_lock lock(mutex_);
                   cancelled_ = true;
                 }
                 changed_.notify_all();
               }),
      worker_([this] {
        const WorkingUnder under(stop_);
        work();
      }) {}

EarlyEnvironment::~EarlyEnvironment() {
  cancel();
  if (worker_.joinable()) {
    worker_.join();
  }
  if (!finished_) {
    claim_.take_back();
  }
}

/// pip is not waited for: what it leaves is marked unfinished, and made anew by the next run.
void EarlyEnvironment::cancel() {
  stop_->call_off();
}

void EarlyEnvironment::go_on(const PythonEnvironmentRequest& request) {
  {
    const std::scoped_lock lock(mutex_);
    if (!request_) {
      request_ = request;
    }
  }
  changed_.notify_all();
}

Result<void> EarlyEnvironment::finish(const PythonEnvironmentRequest& request) {
  if (began_before_the_standalone_python()) {
    return start_again(request);
  }
  {
    const std::scoped_lock lock(mutex_);
    finishing_ = true;
  }
  go_on(request);
  if (!request.offline_archive_directory) {
    log::debug("No offline archive directory provided, skipping copying contents.");
  }
  {
    std::unique_lock lock(mutex_);
    // The sources are looked at last, but come before the environment, as they did when they were the first thing that
    // could fail.
    changed_.wait(lock, [this] { return part_ == Requirements || done_; });
    give(lock, Interpreter);
    give(lock, Sources);
    if (part_ == Requirements) {
      give(lock, Venv);
      // pip may take a while, and what it does is shown as it happens.
      for (std::size_t given = 0;;) {
        given = give(lock, Requirements, given);
        if (done_ && given == records_[Requirements].size()) {
          break;
        }
        changed_.wait(lock);
      }
    }
  }
  worker_.join();
  finished_ = outcome_.has_value();
  return outcome_;
}

/// Whether it was begun with another Python while the checks of the run installed the standalone one meanwhile.
bool EarlyEnvironment::began_before_the_standalone_python() {
  const std::scoped_lock lock(mutex_);
  return with_standalone_python_ == false && has_whole_standalone_python(tools_directory_);
}

/// The Python that the checks of the run installed meanwhile is the one to use.
Result<void> EarlyEnvironment::start_again(const PythonEnvironmentRequest& request) {
  cancel();
  worker_.join();
  // One that an earlier run left unfinished stays so, and is made anew as such; one that was sound is left to it.
  if (!existed_) {
    (void)remove_tree(paths_.python_venv_path);
  }
  EarlyEnvironment again(paths_, tools_directory_, std::move(claim_));
  return again.finish(request);
}

std::size_t EarlyEnvironment::give(std::unique_lock<std::mutex>& lock, Part part, std::size_t first) {
  while (first < records_[part].size()) {
    const Record record = records_[part][first++];
    // Written by the caller's thread, which may be one whose output waits.
    lock.unlock();
    log::write(record.level, record.message);
    lock.lock();
  }
  return first;
}

void EarlyEnvironment::enter(Part part) {
  {
    const std::scoped_lock lock(mutex_);
    part_ = part;
  }
  changed_.notify_all();
}

void EarlyEnvironment::work() {
  {
    const log::Diversion kept([this](log::Level level, std::string_view message) {
      {
        const std::scoped_lock lock(mutex_);
        records_[part_].push_back({level, std::string(message)});
      }
      changed_.notify_all();
    });
    if (!claimed()) {
      outcome_ = claimed();
    } else {
      if (await_leave_to_change()) {
        make();
      }
      if (const auto request = await_request()) {
        outcome_ = complete(*request);
      }
    }
  }
  {
    const std::scoped_lock lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

bool EarlyEnvironment::await_leave_to_change() {
  std::unique_lock lock(mutex_);
  // One that is there may be an installed version's, which a run that is declined or fails must leave as it was.
  changed_.wait(lock, [this] { return !existed_ || finishing_ || cancelled_; });
  return !cancelled_;
}

void EarlyEnvironment::choose_interpreter() {
  const auto standalone = whole_standalone_python(tools_directory_);
  interpreter_ = standalone ? standalone->text() : find_python_or_default();
  const std::scoped_lock lock(mutex_);
  with_standalone_python_ = standalone.has_value();
}

void EarlyEnvironment::make() {
  choose_interpreter();
  enter(Venv);
  was_unfinished_ = is_unfinished_venv(paths_.python_venv_path);
  made_ = was_unfinished_ ? remake(Error{"an earlier run did not finish it"})
                          : make_python_venv(paths_.python_venv_path, interpreter_);
}

Result<void> EarlyEnvironment::remake(const Error& reason) {
  const Path& venv = paths_.python_venv_path;
  QOB_CHECK(unless_work_called_off());
  log::warn("Python environment reuse failed; deleting the virtual environment and retrying with a full reinstall: {}",
            reason);
  remove_python_venv(venv);
  // In a shell where this environment is active, the interpreter on PATH has just gone with it.
  if (Path(interpreter_).starts_with(venv)) {
    choose_interpreter();
  }
  return make_python_venv(venv, interpreter_);
}

Result<void> EarlyEnvironment::complete(const PythonEnvironmentRequest& request) {
  const Path& venv = paths_.python_venv_path;
  enter(Sources);
  const auto files = requirement_files(paths_.orvik_path, request.features);
  QOB_TRY(auto options, package_sources(paths_.orvik_path, interpreter_, request));
  enter(Requirements);
  // One found unfinished was made anew, and one that was there has a second chance only after it failed.
  options.upgrade = was_unfinished_;
  const auto installed = made_.and_then([&] { return install_venv_requirements(venv, files, options); });
  QOB_CHECK(unless_work_called_off());
  if (!installed) {
    if (was_unfinished_) {
      return fail(installed.error());
    }
    QOB_CHECK(remake(installed.error()));
    options.upgrade = true;
    QOB_CHECK(install_venv_requirements(venv, files, options));
  }
  log::info("Python environment installed successfully");
  return {};
}

std::optional<PythonEnvironmentRequest> EarlyEnvironment::await_request() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return request_ || cancelled_; });
  return cancelled_ ? std::nullopt : request_;
}

Result<void> install_python_environment(const VersionPaths& paths, const PythonEnvironmentRequest& request) {
  EarlyEnvironment environment(paths, request.tools_directory);
  return environment.finish(request);
}

}  // namespace qob
