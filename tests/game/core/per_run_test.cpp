// Run state belongs to the running world: each world starts it fresh, a world made
// inside another keeps its own, and the outer one finds its state again afterwards.

#include <gtest/gtest.h>

#include "game/core/per_run.h"
#include "platform/scene/world.h"

namespace {

struct Tally {
  int count = 0;
};

}  // namespace

TEST(PerRun, EachWorldStartsItsOwnRunStateFromScratch) {
  {
    platform::World world;
    Vantorel::RunState<Tally>().count = 5;
    EXPECT_EQ(Vantorel::RunState<Tally>().count, 5);
    EXPECT_EQ(&Vantorel::RunState<Tally>(), &world.GetSystem<Vantorel::PerRun<Tally>>().state);
  }
  platform::World next;
  EXPECT_EQ(Vantorel::RunState<Tally>().count, 0) << "a new run starts from scratch";
}

TEST(PerRun, AWorldInsideAnotherKeepsItsOwnStateAndTheOuterOneFindsItsStateAgain) {
  platform::World outer;
  Vantorel::RunState<Tally>().count = 2;
  {
    platform::World inner;
    EXPECT_EQ(Vantorel::RunState<Tally>().count, 0);
    Vantorel::RunState<Tally>().count = 9;
  }
  EXPECT_EQ(Vantorel::RunState<Tally>().count, 2);
}

TEST(PerRunDeathTest, RunStateOutsideAnyWorldIsAnErrorNamedInTheLog) {
  ASSERT_EQ(platform::World::TryCurrent(), nullptr);
  EXPECT_DEATH(Vantorel::RunState<Tally>(), "No world is running");
}
