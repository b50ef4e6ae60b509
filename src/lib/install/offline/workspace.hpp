#pragma once

#include "base/result.hpp"
#include "host/path.hpp"
#include "settings/settings.hpp"

// An offline archive is a zstd-compressed tar that is unpacked whole into a workspace, a `TemporaryDirectory` of the
// caller's. At its root lie:
//
//   config.toml                          lists the versions in `orvik_versions`
//   <version>/qev-orvik                  each version's checkout
//   components, required_components      for the component manager
//   dist                                 the tool archives
//   wheels_py<version> or wheels         the Python packages, and beside them the constraints files
//   git.tar.bz2, python.tar.gz           the prerequisites of a Windows host
namespace qob {

/// Unpacks the archive of `use_local_archive` into `workspace`, and returns `settings` with the archive's version list,
/// which may be absent. An archive without config.toml leaves them as they are.
Result<Settings> use_offline_archive(Settings settings, const Path& workspace);

}  // namespace qob
