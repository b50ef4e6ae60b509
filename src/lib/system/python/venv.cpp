#include "system/python/venv.hpp"

#include <algorithm>

#include "base/encodings.hpp"
#include "base/log.hpp"
#include "base/logged.hpp"
#include "host/files.hpp"
#include "host/processes/command_executor.hpp"
#include "host/trees.hpp"
#include "net/addresses.hpp"
#include "net/login.hpp"
#include "net/url.hpp"
#include "settings/version_paths.hpp"

namespace qob {
namespace {

/// A file that is never there: pip reads no netrc file in its stead.
constexpr std::string_view kNoNetrc = ".qob-no-netrc";

/// pip takes a package for installed that it was killed in the middle of, so this file lies there while it works.
Path unfinished_mark(const Path& venv) {
  return venv / ".qob-unfinished";
}

Result<void> begin_work_on(const Path& venv) {
  QOB_CHECK(ensure_path(venv));
  return write_file(unfinished_mark(venv), "");
}

Result<void> run_venv_module(const Path& venv, const std::string& interpreter) {
  QOB_TRY(const auto run, execute_command(interpreter, {"-m", "venv", venv.text()}));
  if (!run.success()) {
    log::debug("Failed to create Python virtual environment. stderr: {}", to_valid_utf8(run.errors));
    log::debug("stdout: {}", to_valid_utf8(run.output));
    // Debian's Python tells on standard output that its venv package is missing.
    return fail(to_valid_utf8(run.errors.empty() ? run.output : run.errors));
  }
  return {};
}

void prepare_environment_for_pip(const Path& venv) {
  set_environment_variable("VIRTUAL_ENV", venv.text());
  if (environment_variable("PIP_USER") == "yes") {
    log::debug(
        "Found PIP_USER=\"yes\" in the environment. Disabling PIP_USER in this shell to install packages into a "
        "virtual environment.");
    set_environment_variable("PIP_USER", "no");
  }
}

struct PipCall {
  Strings arguments;
  Variables environment;
  /// pip reads the netrc file itself for a file that an index links to outside the index's path, before it takes the
  /// login that it has for that host, and would send a login outside ASCII from there in Latin-1.
  bool reads_no_netrc = false;
};

/// pip encodes a login in Latin-1, where git and the downloads send its bytes as they are, UTF-8 for a text. Given
/// the character of each byte's number, which Latin-1 turns back into that byte, it sends the same bytes as they do.
Login as_pip_sends_it(const Login& login) {
  return {.user = decode_latin1(login.user), .password = decode_latin1(login.password)};
}

bool is_ascii(const Login& login) {
  const auto ascii = [](std::string_view text) {
    return std::ranges::all_of(text, [](char character) { return static_cast<unsigned char>(character) < 0x80; });
  };
  return ascii(login.user) && ascii(login.password);
}

/// An index with a login goes by pip's own variable: every user can read a command line, but not the environment.
void add_index(PipCall& call, const std::string& option, const std::string& variable, const std::string& url) {
  const auto login = login_for(url);
  if (!login) {
    call.arguments.insert(call.arguments.end(), {option, url});
    return;
  }
  const auto given = environment_variable(variable).value_or("");
  // pip takes the extra indexes of its variable apart at blanks.
  const std::string others = variable == "PIP_EXTRA_INDEX_URL" && !given.empty() ? given + " " : "";
  call.environment.emplace_back(variable, others + with_login(url, as_pip_sends_it(*login)));
  call.reads_no_netrc = call.reads_no_netrc || !is_ascii(*login);
}

PipCall pip_call(const Path& venv, const Path& requirement_file, const PipOptions& options) {
  PipCall call{.arguments = {"-m", "pip", "install", "-r", requirement_file.text()},
               .environment = {{"VIRTUAL_ENV", venv.text()}}};
  const auto add = [&](const auto&... words) { (call.arguments.emplace_back(words), ...); };
  if (options.upgrade) {
    add("--upgrade");
  }
  if (options.constraints) {
    add("--constraint", options.constraints->text());
  }
  if (options.wheel_directory) {
    add("--no-index", "--find-links", options.wheel_directory->text());
    return call;
  }
  add("--prefer-binary");
  add_index(call, "--index-url", "PIP_INDEX_URL", addresses::package_index());
  if (options.mirror) {
    add_index(call, "--extra-index-url", "PIP_EXTRA_INDEX_URL", *options.mirror);
  }
  if (call.reads_no_netrc) {
    call.environment.emplace_back("NETRC", (venv / kNoNetrc).text());
  }
  return call;
}

void warn_of_other_wheels(const Path& archive_directory, const std::string& python_version) {
  Strings names;
  for (const auto& entry : list_directory(archive_directory).value_or(std::vector<DirectoryEntry>())) {
    if (entry.name.starts_with("wheels_")) {
      names.push_back(entry.name);
    }
  }
  if (!names.empty()) {
    log::warn("Available wheel directories: {}", debug_list(names));
    log::warn(
        "Could not find wheels for Python {}, you might need to rebuild the offline archive with this Python version",
        python_version);
  }
}

}  // namespace

Result<void> create_python_venv(const Path& venv, const std::string& interpreter,
                                const std::vector<Path>& requirement_files, const PipOptions& options) {
  QOB_CHECK(make_python_venv(venv, interpreter));
  return install_venv_requirements(venv, requirement_files, options);
}

Result<void> make_python_venv(const Path& venv, const std::string& interpreter) {
  QOB_CHECK(begin_work_on(venv).map_error(context("failed to ensure venv path")).map_error(logged));
  log::debug("venv path ensured: {}", venv);

  log::info("Creating Python virtual environment at: {}", venv);
  log::debug("Using Python executable: {}", interpreter);
  QOB_CHECK(run_venv_module(venv, interpreter).map_error(context("failed to create venv")).map_error(logged));
  log::debug("venv created");
  return {};
}

Result<void> install_venv_requirements(const Path& venv, const std::vector<Path>& requirement_files,
                                       const PipOptions& options) {
  for (const Path& file : requirement_files) {
    QOB_CHECK(pip_install_requirements(venv, file, options)
                  .map_error(context("failed to install requirements from file {}", file))
                  .map_error(logged));
    log::debug("requirements installed: {}", file);
  }
  return remove_file(unfinished_mark(venv));
}

bool is_unfinished_venv(const Path& venv) {
  return exists(unfinished_mark(venv));
}

Result<void> pip_install_requirements(const Path& venv, const Path& requirement_file, const PipOptions& options) {
  prepare_environment_for_pip(venv);
  const PipCall call = pip_call(venv, requirement_file, options);
  QOB_TRY(const auto run, execute_command_with_env(venv_python(venv).text(), call.arguments, call.environment));
  // pip shows an index's user name, though not its password.
  return run.success() ? Result<void>() : fail(hide_credentials(to_valid_utf8(trim(run.errors))));
}

void remove_python_venv(const Path& venv) {
  if (!exists(venv)) {
    return;
  }
  log::debug("venv already exists, removing it");
  if (const auto removed = remove_tree(venv)) {
    log::debug("venv removed");
  } else {
    log::warn("failed to remove venv: {}, trying to proceed nonetheless", removed.error());
  }
}

std::optional<Path> find_wheels_directory(const Path& archive_directory, const std::string& python_version) {
  for (const char* separator : {"", "_"}) {
    Path wheels = archive_directory / ("wheels_py" + replace_all(python_version, ".", separator));
    log::debug("Looking for wheels in: {}", wheels);
    if (exists(wheels)) {
      log::info("Found Python {}-specific wheel directory: {}", python_version, wheels);
      return wheels;
    }
  }
  if (Path legacy = archive_directory / "wheels"; exists(legacy)) {
    log::warn("Using legacy wheel directory (may not be compatible): {}", legacy);
    return legacy;
  }
  warn_of_other_wheels(archive_directory, python_version);
  return std::nullopt;
}

}  // namespace qob
