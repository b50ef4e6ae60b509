#pragma once

#include <string>
#include <utility>

#include "base/log.hpp"
#include "base/result.hpp"

// For `map_error`: both log the error and pass it on unchanged.
namespace qob {

inline Error logged(Error error) {
  log::error(error.message);
  return error;
}

/// The line has `introduction` and a blank before the error.
inline auto logged_as(std::string introduction) {
  return [introduction = std::move(introduction)](Error error) {
    log::error("{} {}", introduction, error);
    return error;
  };
}

}  // namespace qob
