#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/result.hpp"
#include "host/path.hpp"

namespace qob {

inline void PrintTo(const Path& path, std::ostream* out) {
  *out << path.text();
}

namespace test {

inline constexpr const char* kNoError = "(no error)";

/// The message of a failed result, else `kNoError`.
template <class T, class E>
std::string error_of(const Result<T, E>& result) {
  return result ? kNoError : result.error().message;
}

}  // namespace test
}  // namespace qob

#define EXPECT_OK(...) EXPECT_EQ(::qob::test::error_of(__VA_ARGS__), ::qob::test::kNoError)
#define ASSERT_OK(...) ASSERT_EQ(::qob::test::error_of(__VA_ARGS__), ::qob::test::kNoError)
