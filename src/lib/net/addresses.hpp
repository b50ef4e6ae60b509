#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/text.hpp"

/// Every address that qob contacts. Each rests on a variable of cmake/addresses.cmake, which has a build-time default
/// and is replaced by the environment variable of the same name, read at every call. No server's address ends in "/".
namespace qob::addresses {

// Vantrel's download server (QOB_DOWNLOAD_SERVER) and the files on it.

std::string download_server();
std::string versions_list();
std::string constraints_file(std::string_view file_name);
/// The Python package index that holds the framework's own packages.
std::string package_index();
std::string offline_archives_list();
std::string offline_archive(std::string_view file_name);
/// Names the current Git for Windows archive of each architecture.
std::string git_manifest();
/// `folder` is the name of a folder under /dl, such as "orvik-installer".
std::string driver_archive(std::string_view folder, std::string_view file_name);

// The git hosts and the framework's place on them.

/// QOB_GITHUB: the text that a mirror replaces in the addresses of tools and submodules.
std::string github();
/// QOB_GITHUB_RAW: serves single files of a repository.
std::string github_raw();
/// The description of the latest Git for Windows release, at QOB_GITHUB_API.
std::string git_latest_release();
/// QOB_GITEE.
std::string gitee();
/// QOB_REPOSITORY: owner and name, without ".git".
std::string repository();
/// QOB_GITEE_REPOSITORY: the same on Gitee, where the owner has another name.
std::string gitee_repository();

// The mirror candidates: QOB_ORVIK_MIRRORS, QOB_TOOLS_MIRRORS and QOB_PYPI_MIRRORS, separated by commas. No list is
// empty, and the first entry of each is the default of its setting.

Strings orvik_mirrors();
Strings tools_mirrors();
Strings pypi_mirrors();
std::string default_orvik_mirror();
std::string default_tools_mirror();
std::string default_pypi_mirror();

/// The one standalone Python that qob installs on Windows.
struct PythonArchive {
  std::string file_name;
  std::string sha256;  ///< QOB_PYTHON_SHA256.
  Strings urls;        ///< In the order in which to try them.
};

PythonArchive python_archive();

/// Fails unless every server and mirror candidate above is an address whose login, if any, qob can keep apart
/// (`check_address`).
Result<void> check_given_addresses();

/// QOB_INSIGHTS_CONNECTION. Empty means that no telemetry is sent, so an empty variable replaces this default too.
std::string insights_connection();
/// QOB_INSIGHTS_ENDPOINT: for a connection string without an `IngestionEndpoint`.
std::string insights_endpoint();

}  // namespace qob::addresses
