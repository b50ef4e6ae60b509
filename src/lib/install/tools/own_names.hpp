#pragma once

#include "base/result.hpp"
#include "catalogue/tool_downloads.hpp"
#include "host/host.hpp"
#include "settings/version_paths.hpp"

namespace qob {

/// Fails where a tool of the catalogue would have its folder, `<tools>/<name>/<version>`, at one of qob's own names
/// in the tools folder of `paths`, or around one, and names the tool. Those are the lock files of the claims and the
/// drafts of folders and files, whose names begin with "." (the version's too, as the drafts of a tool lie in its
/// folder); the Python environments; on Windows the Git and Python that qob puts there; the downloads folder; and the
/// installations file. A tool that took such a place would break every later run there, so this is checked before
/// anything is fetched.
Result<void> check_tools_keep_clear_of_own_names(const ToolDownloadMap& downloads, const VersionPaths& paths,
                                                 Host host = current_host());

}  // namespace qob
