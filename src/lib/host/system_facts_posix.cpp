#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>

#include "host/system_facts.hpp"

namespace qob {
namespace {

utsname kernel() {
  utsname names{};
  ::uname(&names);
  return names;
}

}  // namespace

bool is_elevated() {
  return ::geteuid() == 0;
}

unsigned cpu_count() {
  return static_cast<unsigned>(std::max(::sysconf(_SC_NPROCESSORS_ONLN), 1L));
}

std::string system_name() {
  return kernel().sysname;
}

std::string system_version() {
  return kernel().release;
}

std::string machine_architecture() {
  return kernel().machine;
}

}  // namespace qob
