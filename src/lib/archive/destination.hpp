#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/result.hpp"
#include "host/file.hpp"
#include "host/path.hpp"

namespace qob {

/// The directory that an archive is unpacked into. Nothing made through this lies outside it, whatever links were made
/// before: such an attempt fails with `InvalidInput`.
///
/// Missing parents are created. A file or a link in an entry's place is replaced, never followed.
class Destination {
 public:
  /// The way from the destination to an entry, as archive/entry_names.hpp gives it.
  using Names = std::span<const std::string>;

  /// `directory` must exist.
  static Result<Destination> open(const Path& directory);

  Result<void> add_directory(Names names);
  Result<File> add_file(Names names, unsigned mode);
  Result<void> add_link(Names names, std::string_view target);
  /// `target` is the name of another entry, as a tar archive gives it.
  Result<void> add_hard_link(Names names, std::string_view target);

 private:
  explicit Destination(Path root) : root_(std::move(root)) {}

  [[nodiscard]] Path path_of(Names names) const;
  [[nodiscard]] Result<Path> resolve_inside(const Path& path) const;
  Result<void> prepare_directory(Names names);
  template <class Create>
  auto place(Names names, Create create) -> decltype(create(Path()));

  /// Without any link in it.
  Path root_;
  /// Those that are known to lie inside, so that most entries cost no look at their parents.
  std::unordered_set<std::string> checked_directories_;
};

}  // namespace qob
