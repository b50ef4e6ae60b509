#pragma once

#include <string>

namespace qob {

/// Whether the process has an elevated token, or user id 0.
bool is_elevated();

unsigned cpu_count();

/// "Windows", or the kernel's name from uname ("Linux", "Darwin").
std::string system_name();
/// The version of that system: on Windows its number with the build, elsewhere the release of the distribution from
/// os-release. Empty when the system does not say.
std::string system_version();
/// The version of the kernel: uname's release, or the build of Windows.
std::string kernel_version();
/// The processor of the machine, in uname's words ("x86_64", "aarch64").
std::string machine_architecture();

}  // namespace qob
