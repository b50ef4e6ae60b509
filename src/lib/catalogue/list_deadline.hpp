#pragma once

#include <chrono>

namespace qob {

/// How long a list of the catalogue may take to arrive in all: a server that trickles it would otherwise hold the run
/// for as long as it likes, where the built-in list or an error can serve.
inline constexpr std::chrono::seconds kListDeadline{30};

}  // namespace qob
