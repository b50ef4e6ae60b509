#include "archive/destination.hpp"

#include "archive/entry_names.hpp"
#include "host/files.hpp"
#include "host/path_syntax.hpp"

namespace qob {
namespace {

tl::unexpected<Error> leads_outside(const Path& path) {
  return fail(Error{fmt::format("'{}' leads outside the destination", path), ErrorKind::InvalidInput});
}

template <class T>
bool found_place_taken(const Result<T>& created) {
  return !created && created.error().kind == ErrorKind::AlreadyExists;
}

/// Accepts a directory that is there already, but no link to one.
Result<void> create_real_directory(const Path& path) {
  auto created = create_directory(path);
  if (!found_place_taken(created)) {
    return created;
  }
  QOB_TRY(const auto status, link_status(path));
  return status.type == FileType::Directory ? Result<void>() : created;
}

}  // namespace

Result<Destination> Destination::open(const Path& directory) {
  QOB_TRY(auto root, canonical_path(directory));
  return Destination(std::move(root));
}

Path Destination::path_of(Names names) const {
  return root_ / join(names, name_separators().substr(0, 1));
}

Result<Path> Destination::resolve_inside(const Path& path) const {
  QOB_TRY(auto resolved, canonical_path(path));
  if (!resolved.starts_with(root_)) {
    return leads_outside(path);
  }
  return resolved;
}

Result<void> Destination::prepare_directory(Names names) {
  // From the top down, so that the system's limit on a path ends the work on a name of any depth.
  Path directory = root_;
  for (const auto& name : names) {
    directory /= name;
    if (checked_directories_.contains(directory.text())) {
      continue;
    }
    if (const auto created = create_real_directory(directory); found_place_taken(created)) {
      QOB_CHECK(resolve_inside(directory));
    } else {
      QOB_CHECK(created);
    }
    checked_directories_.insert(directory.text());
  }
  return {};
}

/// `create` must fail, and follow nothing, when anything is there.
template <class Create>
auto Destination::place(Names names, Create create) -> decltype(create(Path())) {
  QOB_CHECK(prepare_directory(names.first(names.size() - 1)));
  const auto path = path_of(names);
  if (auto created = create(path); !found_place_taken(created)) {
    return created;
  }
  // What goes may be a link through which other directories were reached.
  checked_directories_.clear();
  QOB_CHECK(remove_file(path));
  return create(path);
}

Result<void> Destination::add_directory(Names names) {
  QOB_CHECK(place(names, create_real_directory));
  checked_directories_.insert(path_of(names).text());
  return {};
}

Result<File> Destination::add_file(Names names, unsigned mode) {
  return place(names, [&](const Path& path) { return File::create_new(path, mode); });
}

Result<void> Destination::add_link(Names names, std::string_view target) {
  return place(names, [&](const Path& path) { return create_link(target, path); });
}

Result<void> Destination::add_hard_link(Names names, std::string_view target) {
  const auto target_names = tar_entry_names(target, current_host());
  if (!target_names || !stays_inside(target)) {
    return leads_outside(target);
  }
  QOB_TRY(const auto original, resolve_inside(path_of(*target_names)));
  // A file that was packed twice links to itself, and making room for the link would delete it.
  if (original == path_of(names)) {
    return {};
  }
  return place(names, [&](const Path& path) { return create_hard_link(original, path); });
}

}  // namespace qob
