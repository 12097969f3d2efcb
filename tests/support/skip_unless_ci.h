#pragma once
// Skips a test whose tool (a GL driver, xvfb-run) is missing on this machine, except in CI
// (CI=true), where the same test fails: CI must never go green with nothing drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testing_support {

inline bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci && (std::string_view(ci) == "true" || std::string_view(ci) == "1");
}

}  // namespace testing_support

// Use as a statement in a test body or in SetUp: `SKIP_UNLESS_CI("xvfb-run is missing");`
#define SKIP_UNLESS_CI(reason)                                                \
  do {                                                                        \
    if (::testing_support::InContinuousIntegration()) {                       \
      GTEST_FAIL() << (reason) << " (CI=true: this test may not be skipped)"; \
    } else {                                                                  \
      GTEST_SKIP() << (reason);                                               \
    }                                                                         \
  } while (false)
