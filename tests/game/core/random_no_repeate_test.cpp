// Dealing indices without immediate repeats.

#include <gtest/gtest.h>

#include <set>

#include "game/core/random_no_repeate.h"
#include "platform/scene/world.h"

TEST(RandomNoRepeate, EveryCycleDealsEachValueOnceAndNeverRepeatsAcrossTheBoundary) {
  for (uint64_t seed : {1u, 2u, 3u, 42u}) {
    platform::WorldOptions options;
    options.seed = seed;
    platform::World world(options);
    RandomNoRepeate pool;
    pool.Init(12);
    // No deal gives -1, so the first one always passes the check. It is not reset between cycles,
    // which is how the last value of one cycle gets compared with the first of the next.
    int previous = -1;
    for (int cycle = 0; cycle < 50; ++cycle) {
      std::set<int> seen;
      for (int i = 0; i < 12; ++i) {
        const int v = pool.GetAvailable();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 12);
        ASSERT_NE(v, previous) << "seed " << seed << " cycle " << cycle;
        seen.insert(v);
        previous = v;
      }
      ASSERT_EQ(seen.size(), 12u) << "seed " << seed << " cycle " << cycle;
    }
    // The count rises with the first deal of a new cycle, not with the last deal of the old one,
    // so 600 deals from a pool of 12 leave it at 50.
    EXPECT_EQ(pool.iteration(), 50);
  }
}

TEST(RandomNoRepeate, PlacesOutsideThePoolAreRefusedWithoutChange) {
  platform::World world;
  RandomNoRepeate pool;
  pool.Init(12);
  // One deal first, so that there is a last value and a request count which a refused call could
  // spoil.
  pool.GetAvailableAtId(3);
  const auto before = pool.available();
  EXPECT_EQ(pool.GetAvailableAtId(-1), -1);
  EXPECT_EQ(pool.GetAvailableAtId(12), -1);
  EXPECT_EQ(pool.available(), before);
  EXPECT_EQ(pool.last(), 3);
  EXPECT_EQ(pool.requestNum(), 1);
}

TEST(RandomNoRepeate, TheHeldBackValueReturnsAfterTheNewCyclesFirstDeal) {
  platform::World world;
  RandomNoRepeate pool;
  pool.Init(3);
  // The argument is a place among the values still left, not a value. Place 2 of {0, 1, 2} is 2,
  // place 0 of {0, 1} is 0, and place 0 of {1} is 1.
  EXPECT_EQ(pool.GetAvailableAtId(2), 2);
  EXPECT_EQ(pool.GetAvailableAtId(0), 0);
  EXPECT_EQ(pool.GetAvailableAtId(0), 1);
  // The next cycle holds 1 back until its first value is out, then 1 rejoins.
  EXPECT_EQ(pool.GetAvailableAtId(0), 0);
  EXPECT_EQ(pool.iteration(), 2);
  // With 1 held back the cycle opens with {0, 2}. Dealing 0 leaves {2}, and 1 rejoins at the end.
  EXPECT_EQ(pool.available(), (std::vector<int>{2, 1}));
}

TEST(RandomNoRepeate, TinyPoolsStillDeal) {
  platform::World world;
  RandomNoRepeate one;
  one.Init(1);
  // A pool of one has no other value to offer, so here the repeat is allowed rather than the deal
  // refused.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(one.GetAvailable(), 0);
  RandomNoRepeate none;
  none.Init(0);
  EXPECT_EQ(none.GetAvailable(), -1);
}
