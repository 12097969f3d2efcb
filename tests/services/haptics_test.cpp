#include "platform/services/haptics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/debug_log.h"

namespace platform {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::SetBackend(&recorder_);
    Haptics::SetEnabled(true);
  }
  void TearDown() override {
    Haptics::SetBackend(nullptr);
    Haptics::SetEnabled(true);
  }
  RecordingHapticsBackend recorder_;
};

TEST_F(HapticsTest, EachKindReachesTheBackendWithItsStrengthAndLength) {
  Haptics::LightImpact();
  Haptics::Selection();
  Haptics::Failure();
  Haptics::Vibrate(400);
  ASSERT_EQ(recorder_.events().size(), 4u);
  const HapticKind kinds[] = {HapticKind::LightImpact, HapticKind::Selection, HapticKind::Failure,
                              HapticKind::Vibration};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(recorder_.events()[i].kind, kinds[i]);
    EXPECT_GT(recorder_.events()[i].strength, 0.0f);
    EXPECT_GT(recorder_.events()[i].durationMs, 0);
  }
  // A failure is felt more than a selection tick.
  EXPECT_GT(recorder_.events()[2].strength, recorder_.events()[1].strength);
  EXPECT_EQ(recorder_.events()[3].durationMs, 400);
}

TEST_F(HapticsTest, TheVibrationSettingSilencesEverything) {
  Haptics::SetEnabled(false);
  Haptics::LightImpact();
  Haptics::Vibrate(100);
  EXPECT_TRUE(recorder_.events().empty());
  Haptics::SetEnabled(true);
  Haptics::Selection();
  EXPECT_EQ(recorder_.events().size(), 1u);
}

TEST_F(HapticsTest, BadValuesArePlayedSafely) {
  struct Case {
    float strength;
    int durationMs;
    float expectedStrength;
    int expectedMs;
  };
  const Case cases[] = {
      {NAN, 50, 0.0f, 50}, {-1.0f, -5, 0.0f, 0}, {7.0f, 999999, 1.0f, 2000}, {0.5f, 10, 0.5f, 10}};
  for (const Case& c : cases) {
    recorder_.Clear();
    Haptics::Play({HapticKind::Vibration, c.strength, c.durationMs});
    ASSERT_EQ(recorder_.events().size(), 1u);
    EXPECT_FLOAT_EQ(recorder_.events()[0].strength, c.expectedStrength);
    EXPECT_EQ(recorder_.events()[0].durationMs, c.expectedMs);
  }
  recorder_.Clear();
  Haptics::Vibrate(0);
  EXPECT_EQ(recorder_.events()[0].durationMs, 1);
}

TEST_F(HapticsTest, TheRecorderKeepsOnlyTheLatestEvents) {
  RecordingHapticsBackend small(3);
  Haptics::SetBackend(&small);
  for (int i = 1; i <= 5; ++i)
    Haptics::Vibrate(i * 10);
  ASSERT_EQ(small.events().size(), 3u);
  EXPECT_EQ(small.events().front().durationMs, 30);
  EXPECT_EQ(small.events().back().durationMs, 50);
  EXPECT_EQ(small.totalPlayed(), 5u);
}

TEST_F(HapticsTest, WithoutABackendTheBuiltInRecorderListensAndTheLoggerLogs) {
  Haptics::SetBackend(nullptr);
  Haptics::recorder().Clear();
  Haptics::Failure();
  EXPECT_EQ(&Haptics::backend(), &Haptics::recorder());
  EXPECT_EQ(Haptics::recorder().totalPlayed(), 1u);

  LoggingHapticsBackend logger;
  Haptics::SetBackend(&logger);
  LogCapture log;
  Haptics::LightImpact();
  EXPECT_TRUE(log.Contains("haptics: light impact"));
}

}  // namespace
}  // namespace platform
