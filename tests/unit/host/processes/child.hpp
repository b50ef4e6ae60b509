#pragma once

#include "host/files.hpp"
#include "host/folders.hpp"
#include "host/host.hpp"
#include "host/processes/process.hpp"
#include "support/results.hpp"

namespace qob::test {

inline std::string program_file(const std::string& name) {
  return on_windows() ? name + ".exe" : name;
}

/// The program of tests/probes/child.cpp.
inline std::string child() {
  return (current_executable()->parent() / program_file("child_probe")).text();
}

inline Path copy_child_to(const Path& file) {
  EXPECT_OK(create_directories(file.parent()));
  EXPECT_OK(copy_file(child(), file));
  return file;
}

/// What the child printed, or why it did not start.
inline std::string output_of(const Result<CommandOutput>& ended) {
  return ended ? ended->output : ended.error().message;
}

}  // namespace qob::test
