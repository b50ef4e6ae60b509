// unpack_probe ARCHIVE DESTINATION. The error goes to standard output, the log to standard error.

#include "archive/decompress.hpp"
#include "base/log.hpp"
#include "host/console.hpp"
#include "host/processes/process.hpp"

int main(int argc, char** argv) {
  using namespace qob;
  log::add_output(log::Level::Debug, [](std::string_view line) { write_console(StandardStream::Errors, line); });
  const auto arguments = program_arguments(argc, argv);
  const Path archive = arguments.at(0);
  // The extension alone picks the unpacker, not the content: zst goes to the tar routine, all else
  // to decompress_archive.
  const auto unpacked = archive.extension() == "zst" ? extract_zst_tar_archive(archive, arguments.at(1), 65536)
                                                     : decompress_archive(archive, arguments.at(1));
  // Only a failure writes to standard output and returns 1. Success falls off the end of main,
  // which returns 0.
  if (!unpacked) {
    write_console(StandardStream::Output, unpacked.error().message);
    return 1;
  }
}
