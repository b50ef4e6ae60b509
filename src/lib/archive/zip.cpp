#include "archive/zip.hpp"

#include "archive/unpack.hpp"
#include "base/log.hpp"
#include "base/quoting.hpp"
#include "host/files.hpp"
#include "host/host.hpp"
#include "host/processes/command_executor.hpp"

namespace qob {
namespace {

Result<void> expand_zip_with_powershell(const Path& archive, const Path& destination) {
  // -Path would take brackets for wildcards, and without -ErrorAction PowerShell exits with 0 after most errors.
  const auto ran = CommandExecutor::run_script(
      fmt::format("Expand-Archive -LiteralPath {} -DestinationPath {} -Force -ErrorAction Stop",
                  quote_powershell(archive.text()), quote_powershell(destination.text())));
  if (!ran) {
    log::error("Failed to execute PowerShell command: {}", ran.error());
    return fail(ran.error());
  }
  if (!ran->success()) {
    const auto message = "PowerShell decompression failed: " + to_valid_utf8(ran->errors);
    log::error(message);
    return fail(message);
  }
  return {};
}

}  // namespace

Result<void> extract_zip(const Path& archive, const Path& destination) {
  if (!exists(archive)) {
    log::error("File does not exist.");
    return fail(Error{"Archive file not found", ErrorKind::NotFound});
  }
  auto unpacked = FileSource::open(archive).and_then([&](FileSource zip) { return unpack_zip(zip, destination); });
  // An entry that would land outside is the archive's fault, and no other unpacker may have a try at it.
  if (unpacked || !on_windows() || unpacked.error().kind == ErrorKind::InvalidInput) {
    return unpacked;
  }
  const auto& error = unpacked.error();
  log::warn("ZipArchive decompression failed: {} error: {}. Falling back to PowerShell approach.",
            error.kind == ErrorKind::InvalidData ? "Zip" : "IO", error);
  return expand_zip_with_powershell(archive, destination);
}

}  // namespace qob
