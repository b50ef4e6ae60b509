/*
 * Unpacks an archive into a folder and aborts if anything around that folder changed. It compares
 * two text snapshots of the temporary root, taken before and after, which leave the destination
 * out.
 */
#include "unpacking_site.hpp"

#include <sys/stat.h>

#include <tuple>

#include "archive/byte_source.hpp"
#include "archive/decompress.hpp"
#include "fuzzing.hpp"
#include "host/files.hpp"

namespace qob::fuzz {

UnpackingSite::UnpackingSite() {
  // The destination comes first, because making it also makes the parents that the neighbour and
  // the victim need.
  require(create_directories(destination()) && create_directory(surroundings() / "neighbour") &&
              write_file(surroundings() / "victim", "untouched"),
          "the site can be prepared");
}

void UnpackingSite::unpack(const Path& archive) const {
  const auto before = describe_outside(root_.path());
  // The outcome is ignored, since an archive that is refused must leave the surroundings alone
  // too.
  std::ignore = archive.extension() == "zst" ? extract_zst_tar_archive(archive, destination(), kBlockSize)
                                             : decompress_archive(archive, destination());
  require(describe_outside(root_.path()) == before, "nothing changes outside the destination");
  // The snapshot skips the destination, so its kind needs a check of its own.
  require(!is_link(destination()), "the destination stays a folder");
}

std::string UnpackingSite::describe_outside(const Path& folder) const {
  std::string description;
  const auto entries = list_directory(folder).value();
  for (const auto& entry : entries) {
    const Path path = folder / entry.name;
    // Entries made directly in the destination alter its own modification time, not that of the
    // folder around it.
    if (path == destination()) {
      continue;
    }
    // The count of links shows a hard link from inside.
    struct stat status {};
    require(lstat(path.text().c_str(), &status) == 0, "what is outside can be examined");
    description += fmt::format("{} {:o} {} {}.{} {}\n", path, status.st_mode, status.st_nlink, status.st_mtim.tv_sec,
                               status.st_mtim.tv_nsec,
                               entry.type == FileType::Directory ? describe_outside(path) : read_file(path).value());
  }
  return description;
}

}  // namespace qob::fuzz
