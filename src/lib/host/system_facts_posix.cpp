/*
 * Reads facts about the system from uname, sysconf and os-release, asking again at each call.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>

#include "base/text.hpp"
#include "host/files.hpp"
#include "host/system_facts.hpp"

namespace qob {
namespace {

utsname kernel() {
  // Zeroed, so that the names are empty if uname fails.
  utsname names{};
  ::uname(&names);
  return names;
}

}  // namespace

bool is_elevated() {
  return ::geteuid() == 0;
}

unsigned cpu_count() {
  // sysconf gives -1 when it cannot tell, which becomes 1.
  return static_cast<unsigned>(std::max(::sysconf(_SC_NPROCESSORS_ONLN), 1L));
}

std::string system_name() {
  return kernel().sysname;
}

std::string system_version() {
  // The file in /etc overrides the one that the distribution ships.
  for (const auto* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    if (const auto text = read_file(file)) {
      for (const auto& line : split_lines(*text)) {
        if (const auto value = split_once(line, "="); value && value->first == "VERSION_ID") {
          // The value may be quoted: VERSION_ID="22.04" gives 22.04.
          return std::string(trim(value->second, "\"'"));
        }
      }
      // The first readable file decides, even without a VERSION_ID.
      return "";
    }
  }
  return "";
}

std::string kernel_version() {
  return kernel().release;
}

std::string machine_architecture() {
  return kernel().machine;
}

}  // namespace qob
