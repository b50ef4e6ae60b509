#pragma once

#include <cstddef>
#include <optional>

#include "host/console.hpp"

namespace qob {

struct ScreenSize {
  std::size_t rows = 0;
  std::size_t columns = 0;
};

/// Of the terminal that an output stream goes to; absent when there is none, or it does not tell.
std::optional<ScreenSize> screen_size(StandardStream stream);

/// Whether an output stream goes to a terminal that obeys escape sequences. A Windows console must be asked to.
bool enable_escape_sequences(StandardStream stream);

}  // namespace qob
