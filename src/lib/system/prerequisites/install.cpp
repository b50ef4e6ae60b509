#include "system/prerequisites/install.hpp"

#include <fmt/format.h>

#include "base/log.hpp"
#include "base/translate.hpp"
#include "host/claims/work_claim.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/processes/work_stop.hpp"
#include "host/user_path.hpp"
#include "system/prerequisites/git_archive.hpp"
#include "system/prerequisites/package_manager.hpp"
#include "system/prerequisites/python_archive.hpp"

namespace qob {
namespace {

std::optional<SharedPrerequisite> prerequisite_named(const std::string& name) {
  if (name.starts_with("python")) {
    return SharedPrerequisite::Python;
  }
  return name == "git" ? std::optional(SharedPrerequisite::Git) : std::nullopt;
}

/// Lies beside the place while a run unpacks there, since an archive that was unpacked only in part leaves what the
/// search for the program would find all the same.
Path half_unpacked_mark(const Path& place) {
  return place.parent() / fmt::format(".{}.unfinished", place.name());
}

/// Puts on PATH what a run that ended left whole, and says whether there was such. Only the place that an
/// installation makes counts: the tools folder holds other programs of these names, such as those of the Python
/// environments.
bool take_whole(SharedPrerequisite prerequisite, const Path& place) {
  const bool python = prerequisite == SharedPrerequisite::Python;
  if (link_status(half_unpacked_mark(place)) || !is_file(place / (python ? "python.exe" : "bin/git.exe"))) {
    return false;
  }
  python ? add_python_to_path(place) : add_git_to_path(place);
  return true;
}

std::string_view title_of(SharedPrerequisite prerequisite) {
  return prerequisite == SharedPrerequisite::Python ? "python" : "git";
}

Result<Path> download(SharedPrerequisite prerequisite, const Path& tools_directory) {
  return (prerequisite == SharedPrerequisite::Python ? download_python(tools_directory) : download_git(tools_directory))
      .map_error(context("Failed to install {}", title_of(prerequisite)));
}

Result<Path> unpack(SharedPrerequisite prerequisite, const Path& tools_directory, const Path& archive) {
  return (prerequisite == SharedPrerequisite::Python ? extract_python_archive(tools_directory, archive)
                                                     : extract_git_archive(tools_directory, archive))
      .map_error(context("Failed to install {}", title_of(prerequisite)));
}

}  // namespace

Path shared_prerequisite_place(SharedPrerequisite prerequisite, const Path& tools_directory) {
  // Python's archive brings its folder, and Git's is unpacked into one.
  return tools_directory / (prerequisite == SharedPrerequisite::Python ? "python" : "git");
}

bool is_half_unpacked(SharedPrerequisite prerequisite, const Path& tools_directory) {
  return link_status(half_unpacked_mark(shared_prerequisite_place(prerequisite, tools_directory))).has_value();
}

Result<void> install_into_tools_folder(SharedPrerequisite prerequisite, const std::string& name,
                                       const Path& tools_directory, const std::function<Result<Path>()>& fetch) {
  const Path place = shared_prerequisite_place(prerequisite, tools_directory);
  const auto say_so = [&] { log::info(translate("prerequisites.waiting", {{"name", name}})); };
  // The checks that install these may run beside the rest of the work, and be called off with it.
  QOB_TRY(const auto claim, WorkClaim::take(place, ClaimKind::Prerequisite, say_so, current_work_token()));
  // Another run may have put it there since this one looked, whether or not this one waited for it. The run's own
  // check follows, as after an installation.
  if (take_whole(prerequisite, place)) {
    log::info("Using the {} that the tools folder holds: {}", title_of(prerequisite), place);
    return {};
  }
  QOB_TRY(const Path archive, fetch());
  const Path mark = half_unpacked_mark(place);
  QOB_CHECK(write_file(mark, "").map_error(context("Failed to install {}", title_of(prerequisite))));
  QOB_TRY(const Path unpacked, unpack(prerequisite, tools_directory, archive));
  log::info("{} installed successfully to {}", prerequisite == SharedPrerequisite::Python ? "Python" : "Git", unpacked);
  return remove_file(mark).map_error(context("Failed to install {}", title_of(prerequisite)));
}

Result<void> install_windows_prerequisites(const Strings& packages, const Path& tools_directory) {
  if (on_windows()) {
    QOB_CHECK(ensure_path(tools_directory).map_error(context("Failed to create tools directory")));
  }
  for (const auto& name : packages) {
    if (!on_windows()) {
      QOB_CHECK(install_with_package_manager(name));
      continue;
    }
    const auto prerequisite = prerequisite_named(name);
    if (!prerequisite) {
      return fail("Unsupported package on Windows: '{}'. Only 'git' and 'python*' are supported.", name);
    }
    QOB_CHECK(install_into_tools_folder(*prerequisite, name, tools_directory,
                                        [&] { return download(*prerequisite, tools_directory); }));
  }
  return {};
}

}  // namespace qob
