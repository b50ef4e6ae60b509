// Takes PowerShell's place under Wine, and fails with the script that it was given as its error output.

#include "host/console.hpp"
#include "host/files.hpp"
#include "host/processes/process.hpp"

int main(int argc, char** argv) {
  using namespace qob;
  write_console(StandardStream::Errors, read_file(program_arguments(argc, argv).back()).value());
  return 1;
}
