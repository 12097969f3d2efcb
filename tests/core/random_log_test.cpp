// The seeded random source and the capturable debug log.

#include <gtest/gtest.h>

#include "platform/core/debug_log.h"
#include "platform/core/random.h"
#include "platform/scene/world.h"

using namespace platform;

TEST(RandomTest, RangesAndDeterminism) {
  Random a(42), b(42), c(43);
  bool sawLow = false, sawHighMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = a.Range(3, 7);
    EXPECT_EQ(v, b.Range(3, 7));
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawLow |= v == 3;
    sawHighMinusOne |= v == 6;
    const float f = a.Range(-1.0f, 1.0f);
    // `b` must repeat every draw `a` makes, even with its result dropped, or the two sequences
    // part and the next integer comparison can fail.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    const float u = a.Value();
    b.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0f + 1e-6f);
    b.InsideUnitSphere();
  }
  EXPECT_TRUE(sawLow && sawHighMinusOne);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
  // `a` has already advanced, so a fresh generator compares first draw with first draw.
  EXPECT_NE(Random(42).NextU64(), c.NextU64());
}

TEST(RandomTest, TheSharedSourceIsTheWorldsAndSeededByIt) {
  WorldOptions options;
  options.seed = 9;
  World w1(options);
  // This has to be the first shared draw after the world is built, matching the reference's first.
  const int x = Random::Shared().Range(0, 1000000);
  Random reference(9);
  EXPECT_EQ(x, reference.Range(0, 1000000));
}

TEST(DebugLogTest, CaptureCollectsLinesWhileItLives) {
  {
    LogCapture log;
    DebugLog::Log("one");
    DebugLog::LogWarning("two");
    DebugLog::LogError("three two");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("three"));
    // Matching is by substring, so "three two" counts as well.
    EXPECT_EQ(log.Count("two"), 2);
    {
      LogCapture inner;
      DebugLog::Log("nested");
      EXPECT_EQ(inner.lines().size(), 1u);
    }
    // A nested capture doesn't take lines away from the outer one.
    EXPECT_TRUE(log.Contains("nested"));
  }
  LogCapture after;
  EXPECT_TRUE(after.lines().empty());
}
