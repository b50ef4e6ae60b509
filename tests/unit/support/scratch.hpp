#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/temporary.hpp"

namespace qob::test {

/// A folder for one test.
class Scratch {
 public:
  [[nodiscard]] const Path& path() const { return directory_.path(); }
  /// `relative` has "/" between its components on both hosts.
  [[nodiscard]] Path operator/(std::string_view relative) const;

  /// Creates the file with its parents, and returns its path.
  Path write(std::string_view relative, std::string_view content = "") const;
  /// The file's content, or the error's text.
  [[nodiscard]] std::string read(std::string_view relative) const;

 private:
  TemporaryDirectory directory_ = TemporaryDirectory::create().value();
};

/// Sets or removes an environment variable until the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable();

 private:
  std::string name_;
  std::optional<std::string> before_;
};

}  // namespace qob::test
