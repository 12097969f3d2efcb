// The printf-search fallback for float text must write what std::to_chars writes, since
// builds without floating-point to_chars use it for the same logs.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/float_text.h"

namespace {

// Expected text for both comparison tests. Without a format or precision, to_chars gives the
// shortest text that reads back as the same float. It writes no terminator, so the string is cut
// at `end`.
std::string ToChars(float value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("error");
}

TEST(FloatText, SearchMatchesToCharsOnChosenValues) {
  // Includes both signs of zero, the largest finite float, the smallest normal one
  // (1.17549435e-38f) and the smallest subnormal (1.4e-45f).
  const float values[] = {0.0f,     -0.0f, 1.0f,        3.0f,        0.5f,          -2.25f,
                          0.1f,     1e-4f, 1.5e-4f,     0.001f,      100000.0f,     123456.0f,
                          1e6f,     1e10f, -7.5e-8f,    16777216.0f, 3.4028235e38f, 1.17549435e-38f,
                          1.4e-45f, 0.3f,  2.0f / 3.0f, 12.375f};
  for (const float v : values)
    EXPECT_EQ(platform::ShortestFloatTextBySearch(v), ToChars(v)) << "value " << ToChars(v);
}

TEST(FloatText, SearchMatchesToCharsOnRandomBitPatterns) {
  // The fixed seed repeats the same bit patterns on every run.
  std::mt19937 random(7);
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    const uint32_t bits = random();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(platform::ShortestFloatTextBySearch(v), ToChars(v)) << "bits " << bits;
    ++checked;
  }
  // One pattern in 256 has all exponent bits set and is skipped as infinity or NaN: about 78 of
  // 20000, well within this bound.
  EXPECT_GT(checked, 19000);
}

TEST(FloatText, NonFiniteValuesHaveNames) {
  EXPECT_EQ(platform::ShortestFloatText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(platform::ShortestFloatText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(platform::ShortestFloatTextBySearch(std::numeric_limits<float>::quiet_NaN()), "nan");
}

}  // namespace
