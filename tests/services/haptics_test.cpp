/*
 * Plays patterns through a world's haptics system and reads them back from its default recording
 * backend, then swaps in a counting backend and checks that the next call lands there.
 */
#include "platform/services/haptics.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"

using namespace platform;

TEST(HapticsTest, TheRecordingBackendKeepsPatternsWithTheirFrames) {
  World world;
  Haptics& haptics = world.GetSystem<Haptics>();
  world.Frame(1.0f / 60.0f);
  haptics.Play(HapticPattern::Failure);
  haptics.Play(HapticPattern::Vibration, 0.4f);
  ASSERT_NE(haptics.recording(), nullptr);
  const auto& played = haptics.recording()->played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].pattern, HapticPattern::Failure);
  // One Frame call came before Play, so the recorded frame is 1.
  EXPECT_EQ(played[0].frame, 1);
  EXPECT_FLOAT_EQ(played[1].seconds, 0.4f);

  struct Counting : HapticsBackend {
    int* n;
    explicit Counting(int* c) : n(c) {}
    void Play(HapticPattern, float) override { ++*n; }
  };
  int n = 0;
  haptics.SetBackend(std::make_unique<Counting>(&n));
  haptics.Play(HapticPattern::Selection);
  EXPECT_EQ(n, 1);
  // With another backend installed recording() is null, so check it before use.
  EXPECT_EQ(haptics.recording(), nullptr);
  EXPECT_STREQ(HapticPatternName(HapticPattern::LightImpact), "LightImpact");
}
