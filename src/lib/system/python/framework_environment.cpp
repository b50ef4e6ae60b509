#include "system/python/framework_environment.hpp"

#include "base/log.hpp"
#include "host/files.hpp"
#include "system/python/constraints.hpp"
#include "system/python/discovery.hpp"
#include "system/python/venv.hpp"

namespace qob {
namespace {

std::string choose_interpreter(const Path& tools_directory) {
  const Path standalone = tools_directory / "python" / "python";
  return probe_python_candidate(standalone.text()) ? standalone.text() : find_python_or_default();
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

Result<void> install_python_environment(const VersionPaths& paths, const PythonEnvironmentRequest& request) {
  if (!request.offline_archive_directory) {
    log::debug("No offline archive directory provided, skipping copying contents.");
  }
  std::string interpreter = choose_interpreter(request.tools_directory);
  const auto files = requirement_files(paths.orvik_path, request.features);
  QOB_TRY(auto options, package_sources(paths.orvik_path, interpreter, request));

  const auto reused = is_unfinished_venv(paths.python_venv_path)
                          ? fail("an earlier run did not finish it")
                          : create_python_venv(paths.python_venv_path, interpreter, files, options);
  if (!reused) {
    log::warn(
        "Python environment reuse failed; deleting the virtual environment and retrying with a full reinstall: {}",
        reused.error());
    remove_python_venv(paths.python_venv_path);
    // In a shell where this environment is active, the interpreter on PATH has just gone with it.
    if (Path(interpreter).starts_with(paths.python_venv_path)) {
      interpreter = choose_interpreter(request.tools_directory);
    }
    options.upgrade = true;
    QOB_CHECK(create_python_venv(paths.python_venv_path, interpreter, files, options));
  }
  log::info("Python environment installed successfully");
  return {};
}

}  // namespace qob
