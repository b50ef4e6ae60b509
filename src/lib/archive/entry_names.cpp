/*
 * Splits an entry's name into its components and refuses the whole name with `InvalidInput` at the
 * first one that would leave the destination or that Windows cannot store. Tar refuses each
 * climbing component, while zip lets ".." take back a name collected before it.
 */
#include "archive/entry_names.hpp"

#include "host/path_syntax.hpp"

namespace qob {
namespace {

tl::unexpected<Error> refuse(std::string_view name, std::string_view reason) {
  return fail(Error{fmt::format("'{}' {}", to_valid_utf8(name), reason), ErrorKind::InvalidInput});
}

/// Windows drops final dots and spaces, which turns ".. " into "..".
bool climbs(std::string_view name, Host host) {
  // On Windows "..." and " " are trimmed to nothing as well, so they count as climbing too.
  return name == ".." || (host == Host::Windows && trim_end(name, ". ").empty());
}

/// Windows reads ":" as a drive or a stream.
bool is_usable(std::string_view name, Host host) {
  return host != Host::Windows || !contains(name, ":");
}

}  // namespace

Result<Strings> tar_entry_names(std::string_view name, Host host) {
  Strings names;
  for (const auto each : split_path(name, host).names) {
    if (climbs(each, host)) {
      return refuse(name, "leads outside the destination");
    }
    if (!is_usable(each, host)) {
      return refuse(name, "cannot be a name on Windows");
    }
    names.emplace_back(each);
  }
  return names;
}

Result<Strings> zip_entry_names(std::string_view name, Host host) {
  Strings names;
  for (const auto each : split_path(name, Host::Windows).names) {
    if (each == ".." && !names.empty()) {
      // "a/../b" gives "b", but in "a/../../b" the second ".." finds no name left to take back and
      // is refused.
      names.pop_back();
    } else if (climbs(each, host)) {
      return refuse(name, "leads outside the destination");
    } else if (!is_usable(each, host)) {
      return refuse(name, "cannot be a name on Windows");
    } else {
      names.emplace_back(each);
    }
  }
  return names;
}

}  // namespace qob
