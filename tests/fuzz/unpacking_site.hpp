#pragma once

#include <string>

#include "host/temporary.hpp"

namespace qob::fuzz {

/// A fresh destination for an archive, between a file and a folder that the archive must not touch.
class UnpackingSite {
 public:
  UnpackingSite();

  /// Holds "destination", "victim" and "neighbour".
  [[nodiscard]] Path surroundings() const { return root_.path() / "outer/inner"; }

  /// Aborts if anything changes outside the destination, whether or not the archive can be unpacked.
  void unpack(const Path& archive) const;

 private:
  [[nodiscard]] Path destination() const { return surroundings() / "destination"; }
  [[nodiscard]] std::string describe_outside(const Path& folder) const;

  TemporaryDirectory root_ = TemporaryDirectory::create().value();
};

}  // namespace qob::fuzz
