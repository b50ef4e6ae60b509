#include "host/host.hpp"

namespace qob {

Host current_host() {
#if defined(_WIN32)
  return Host::Windows;
#elif defined(__APPLE__)
  return Host::MacOs;
#else
  return Host::Linux;
#endif
}

}  // namespace qob
