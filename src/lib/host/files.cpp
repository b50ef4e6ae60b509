#include "host/files.hpp"

#include <ranges>

#include "base/uuid.hpp"
#include "host/claims/directory_claim.hpp"
#include "host/file.hpp"
#include "host/native.hpp"
#include "host/os_error.hpp"
#include "host/path_forms.hpp"
#include "host/processes/interrupt.hpp"
#include "host/temporary.hpp"

namespace qob {
namespace {

constexpr std::string_view kHiddenPrefix = ".qob-";
constexpr std::size_t kHiddenDigits = 10;

constexpr int kMostLinksInARow = 40;

bool has_type(const Result<FileStatus>& status, FileType type) {
  return status && status->type == type;
}

/// Unlike `canonical_path`, this also finds a target that does not exist yet.
Result<Path> follow_links(Path path) {
  for (int followed = 0; is_link(path); ++followed) {
    if (followed == kMostLinksInARow) {
      return canonical_path(path);
    }
    QOB_TRY(const auto target, read_link(path));
    path = path.parent() / target;
  }
  return path;
}

Result<void> write_durably(ClaimedDraft& draft, std::string_view content, std::optional<unsigned> mode) {
  if (mode) {
    QOB_CHECK(set_mode(draft.path, *mode));  // The umask has had its say at the creation.
  }
  QOB_CHECK(draft.file.write(content));
  QOB_CHECK(draft.file.sync());
  return draft.file.close();
}

/// The draft is this function's own affair: a failure names the file that it was to write, with its folder, as the
/// draft's name tells the user nothing.
auto writing_instead_of_draft(const Path& file) {
  return [&file](const Error& cause) {
    const Path shown = make_absolute_path(file).value_or(file);
    return doing("writing", shown)(cause.os_code != 0 ? os_error(cause.os_code) : cause);
  };
}

}  // namespace

bool exists(const Path& path) {
  return file_status(path).has_value();
}

bool is_file(const Path& path) {
  return has_type(file_status(path), FileType::File);
}

bool is_directory(const Path& path) {
  return has_type(file_status(path), FileType::Directory);
}

bool is_link(const Path& path) {
  return has_type(link_status(path), FileType::Link);
}

Result<std::vector<DirectoryEntry>> list_directory(const Path& directory) {
  QOB_TRY(auto entries, native::directory_entries(directory));
  std::ranges::sort(entries, {}, &DirectoryEntry::name);
  return entries;
}

Result<std::string> read_file(const Path& file) {
  QOB_TRY(auto opened, File::open_regular(file));
  return opened.read_to_end();
}

Result<std::string> read_text_file(const Path& file) {
  QOB_TRY(auto text, read_file(file));
  if (!is_valid_utf8(text)) {
    return fail(doing("reading", file)(Error{"stream did not contain valid UTF-8", ErrorKind::InvalidData}));
  }
  return text;
}

Result<void> write_file(const Path& file, std::string_view content) {
  QOB_TRY(auto created, File::create(file));
  QOB_CHECK(created.write(content));
  return created.close();
}

Result<void> replace_file(const Path& file, std::string_view content) {
  const auto old = file_status(file);
  if (has_type(old, FileType::Other)) {
    return write_file(file, content);  // A device or a pipe must stay what it is.
  }
  QOB_TRY(const Path target, follow_links(file));
  // What killed runs left here as they wrote, and no run holds now.
  remove_abandoned_drafts(target.parent());
  const auto mode = old ? std::optional(old->mode) : std::nullopt;
  // Claimed until it is in its place, so that no other run takes it for one that a killed run left. It is this user's
  // to read until it has its mode, as its claim reads it.
  QOB_TRY(auto draft, create_claimed_draft(target, mode ? 0600 : 0666).map_error(writing_instead_of_draft(target)));
  const auto discard = [&] { (void)remove_file(draft.path); };
  const InterruptCleanup cleanup(discard);

  auto replaced = write_durably(draft, content, mode)
                      .and_then([&] { return rename_path(draft.path, target); })
                      .map_error(writing_instead_of_draft(target));
  if (!replaced) {
    discard();
  }
  return replaced;
}

std::string fresh_hidden_name() {
  return std::string(kHiddenPrefix) + random_uuid_digits().substr(0, kHiddenDigits);
}

bool is_hidden_name(std::string_view name) {
  return name.starts_with(kHiddenPrefix) && name.size() == kHiddenPrefix.size() + kHiddenDigits &&
         name.find_first_not_of("0123456789abcdef", kHiddenPrefix.size()) == std::string_view::npos;
}

Path hidden_sibling(const Path& path) {
  return path.parent() / fresh_hidden_name();
}

Result<void> create_directories(const Path& directory) {
  // Up to the nearest folder that is there, and down again. The missing ones are kept as the lengths of their texts,
  // so that a path of many levels costs what it is long.
  std::vector<std::size_t> missing;
  for (Path folder = directory; !folder.empty() && !is_directory(folder); folder = folder.parent()) {
    const auto created = create_directory(folder);
    // Another thread or process may have been quicker.
    if (created || is_directory(folder)) {
      break;
    }
    if (created.error().kind != ErrorKind::NotFound) {
      return created;
    }
    missing.push_back(folder.text().size());
  }
  for (const std::size_t length : std::views::reverse(missing)) {
    const Path folder = directory.text().substr(0, length);
    if (const auto created = create_directory(folder); !created && !is_directory(folder)) {
      return created;
    }
  }
  return {};
}

Result<void> ensure_path(const Path& directory) {
  return exists(directory) ? Result<void>() : create_directories(directory);
}

}  // namespace qob
