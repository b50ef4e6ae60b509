#include "support/scratch.hpp"

#include "host/environment.hpp"
#include "host/files.hpp"
#include "support/results.hpp"

namespace qob::test {
namespace {

void assign_variable(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    set_environment_variable(name, *value);
  } else {
    remove_environment_variable(name);
  }
}

}  // namespace

Path Scratch::operator/(std::string_view relative) const {
  Path joined = path();
  for (const auto& name : split_words(relative, "/")) {
    joined /= name;
  }
  return joined;
}

Path Scratch::write(std::string_view relative, std::string_view content) const {
  Path file = *this / relative;
  EXPECT_OK(create_directories(file.parent()));
  EXPECT_OK(write_file(file, content));
  return file;
}

std::string Scratch::read(std::string_view relative) const {
  const auto content = read_file(*this / relative);
  return content ? *content : content.error().message;
}

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), before_(environment_variable(name_)) {
  assign_variable(name_, value);
}

ScopedVariable::~ScopedVariable() {
  assign_variable(name_, before_);
}

}  // namespace qob::test
