// Checksums keep a search through an archive's bytes from most names and links, so here the input lists the entries.
// Each line is "<kind> <name> <target>": f for a file, d for a folder, l for a link and h for a hard link.
// "@" stands for the absolute path of the folder that holds the destination.

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "base/text.hpp"
#include "fuzzing.hpp"
#include "unpacking_site.hpp"

namespace qob::fuzz {
namespace {

void add_entry(archive* writer, const std::string& kind, const std::string& name, const std::string& target) {
  const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_mode(entry.get(), (kind == "d" ? AE_IFDIR : kind == "l" ? AE_IFLNK : AE_IFREG) | 0751);
  archive_entry_set_size(entry.get(), kind == "f" ? std::ssize(target) : 0);
  if (kind == "l") {
    archive_entry_set_symlink(entry.get(), target.c_str());
  } else if (kind == "h") {
    archive_entry_set_hardlink(entry.get(), target.c_str());
  }
  if (archive_write_header(writer, entry.get()) >= ARCHIVE_WARN && kind == "f") {
    archive_write_data(writer, target.data(), target.size());
  }
}

Path write_archive(std::string_view name, std::string_view listing) {
  Path file = scratch_file(name, "");
  const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
  archive_write_set_format_by_name(writer.get(), file.extension() == "zip" ? "zip" : "gnutar");
  require(archive_write_open_filename(writer.get(), file.text().c_str()) == ARCHIVE_OK, "the archive can be written");
  for (const auto& line : split(listing, "\n")) {
    auto words = split(line, " ");
    words.resize(3);
    if (!words[1].empty() && words[1].front() != '\0') {
      add_entry(writer.get(), words[0], words[1], words[2]);
    }
  }
  return file;
}

}  // namespace

void try_input(std::string_view input) {
  for (const auto* name : {"entries.tar", "entries.zip"}) {
    const UnpackingSite site;
    site.unpack(write_archive(name, replace_all(input, "@", site.surroundings().text())));
  }
}

}  // namespace qob::fuzz
