#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "catalogue/tools_file.hpp"
#include "host/path.hpp"

namespace qob {

/// Where the catalogue of a framework version can be read without a checkout.
std::string get_tools_json_url(const std::optional<std::string>& repo_stub, const std::string& version,
                               const std::optional<std::string>& mirror);

/// The catalogue with this host's overrides applied. The error is the bare cause.
Result<ToolsFile> read_tools_file(const Path& file);

/// The same from a server, whatever the status of its response. The error starts with "HTTP error: ",
/// "JSON parsing error: " or "Platform error: ".
Result<ToolsFile> fetch_tools_file(const std::string& url);

/// Applies to each tool its first override that names `platform_key`, and drops all its overrides.
ToolsFile apply_platform_overrides(ToolsFile catalogue, std::string_view platform_key);

}  // namespace qob
