#pragma once

namespace qob {

/// Code that is merely about a host takes it as a value, so that it is compiled and tested everywhere.
enum class Host { Windows, Linux, MacOs };

Host current_host();

inline bool on_windows() {
  return current_host() == Host::Windows;
}

}  // namespace qob
