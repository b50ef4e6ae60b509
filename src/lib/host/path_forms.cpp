/*
 * Brings paths into absolute or comparable forms. Each form expands "~" first;
 * `make_absolute_path` then adds the working directory, and `as_on_disk` builds on its result to
 * resolve the links of whatever part exists.
 */
#include "host/path_forms.hpp"

#include <algorithm>

#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/path_syntax.hpp"

namespace qob {

Path expand_tilde(const Path& path) {
  const std::string_view text = path.text();
  // "~" and "~/a" are expanded, "~bob/a" is not.
  if (text.substr(0, text.find_first_of(name_separators())) != "~") {
    return path;
  }
  const auto home = home_directory();
  // A tail that kept its leading separator would replace the home folder instead of being joined
  // to it.
  return home ? *home / trim_start(text.substr(1), name_separators()) : path;
}

std::optional<std::string> normalize_path(const Path& path) {
  const auto canonical = canonical_path(expand_tilde(path));
  if (!canonical) {
    return std::nullopt;
  }
  return std::string(trim_end(canonical->text(), name_separators()));
}

Result<Path> make_absolute_path(const Path& path) {
  const Path expanded = expand_tilde(path);
  QOB_TRY(const Path base, expanded.is_absolute() ? Path() : working_directory());
  return resolve_path(base.text(), expanded.text(), current_host());
}

Result<Path> as_on_disk(const Path& path) {
  QOB_TRY(const Path absolute, make_absolute_path(path));
  Strings missing;
  // Climbs until a folder exists, noting the names passed, last one first. With only /a on disk
  // and linked to /x, "/a/b/c" notes "c" and "b" and gives "/x/b/c". The parent of a root is
  // empty, which ends the climb.
  for (Path existing = absolute; !existing.empty(); existing = existing.parent()) {
    if (const auto canonical = canonical_path(existing)) {
      Path found = from_extended_length(canonical->text());
      std::for_each(missing.rbegin(), missing.rend(), [&](const std::string& name) { found /= name; });
      return found;
    }
    missing.push_back(existing.name());
  }
  return absolute;
}

}  // namespace qob
