#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace qob {

/// "linux-x86_64": one of windows, macos, linux and freebsd, then one of x86_64, aarch64, x86 and arm.
std::string get_host_platform();
/// The same for a host that reports these names. An unknown system counts as Windows, an unknown processor as x86_64.
std::string get_host_platform(std::string_view system, std::string_view architecture);

/// The key of the platform's downloads in a tool catalogue, such as "win64" or "linux-amd64".
Result<std::string> get_platform_key(std::string_view host_platform = get_host_platform());

}  // namespace qob
