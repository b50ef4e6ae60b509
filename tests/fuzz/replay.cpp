// Takes libFuzzer's place in builds without it: gives the target each file that the arguments name.

#include <cstdio>
#include <span>
#include <vector>

#include "fuzzing.hpp"
#include "host/files.hpp"

int main(int argc, char** argv) {
  qob::fuzz::require(argc > 1, "every target has a corpus");
  for (const char* file : std::span(argv + 1, argv + argc)) {
    fmt::print(stderr, "{}\n", file);
    const auto content = qob::read_file(file).value();
    // Without a string's terminator and spare room, which would hide a read past the end.
    const std::vector<char> input(content.begin(), content.end());
    qob::fuzz::try_input({input.data(), input.size()});
  }
}
