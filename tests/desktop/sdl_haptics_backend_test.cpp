/*
 * Checks how a haptic pattern becomes a rumble, which device may play it, and what is logged when
 * there is none. The mapping and the device choice are static functions of plain values, so their
 * tests need neither SDL nor hardware. The logging test starts SDL, gives the backend to a world
 * and plays through its Haptics system; it is skipped on a machine with a rumble device.
 */
#include "platform/desktop/sdl_haptics_backend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace platform::desktop {
namespace {

TEST(SdlHapticsBackendTest, EachPatternRumblesWithItsOwnStrengthAndLength) {
  const Rumble tap = SdlHapticsBackend::RumbleFor(HapticPattern::LightImpact, 0.0f);
  const Rumble tick = SdlHapticsBackend::RumbleFor(HapticPattern::Selection, 0.0f);
  const Rumble buzz = SdlHapticsBackend::RumbleFor(HapticPattern::Failure, 0.0f);
  for (const Rumble& r : {tap, tick, buzz}) {
    EXPECT_GT(r.strength, 0.0f);
    EXPECT_LE(r.strength, 1.0f);
    EXPECT_GT(r.milliseconds, 0);
  }
  // A failure is felt more, and longer, than a tap, and a tap more than a selection tick.
  EXPECT_GT(buzz.strength, tap.strength);
  EXPECT_GT(buzz.milliseconds, tap.milliseconds);
  EXPECT_GT(tap.strength, tick.strength);

  struct Case {
    float seconds;
    int milliseconds;
  };
  // Seconds become milliseconds: 0.0015 s is 1.5 ms and gives 2, not a truncated 1, and 5 s is
  // capped at 2000. Zero, negative and NaN lengths give 0, while infinity gets the cap. NaN and
  // infinity need handling before the conversion, since casting them to int is undefined.
  const Case cases[] = {{0.4f, 400}, {0.0015f, 2}, {5.0f, 2000},    {0.0f, 0},
                        {-1.0f, 0},  {NAN, 0},     {INFINITY, 2000}};
  for (const Case& c : cases) {
    EXPECT_EQ(SdlHapticsBackend::RumbleFor(HapticPattern::Vibration, c.seconds).milliseconds,
              c.milliseconds)
        << c.seconds;
  }
}

TEST(SdlHapticsBackendTest, WithoutADeviceTheWorldsHapticsAreLogged) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  {
    // The inner block destroys the world, and the backend handed to it, before SDL_Quit.
    World world;
    auto backend = std::make_unique<SdlHapticsBackend>();
    if (backend->hasDevice()) GTEST_SKIP() << "this machine has a rumble device";
    world.GetSystem<Haptics>().SetBackend(std::move(backend));
    LogCapture log;
    world.GetSystem<Haptics>().Play(HapticPattern::Failure);
    world.GetSystem<Haptics>().Play(HapticPattern::Vibration, -3.0f);  // nothing to play
    EXPECT_EQ(log.Count("haptics: "), 1);
    EXPECT_TRUE(log.Contains("Failure (strength 80%, 160 ms)"))
        << (log.lines().empty() ? "" : log.lines()[0]);
  }
  SDL_Quit();
}

}  // namespace
}  // namespace platform::desktop

namespace platform::desktop {
namespace {

TEST(SdlHapticsBackendTest, OnlyTheDevicesOwnVibratorIsEverUsed) {
  const HapticDeviceInfo pad{"Wireless Controller", true, false, true};
  const HapticDeviceInfo mouse{"Force mouse", false, true, true};
  const HapticDeviceInfo phone{"VIBRATOR_SERVICE", false, false, true};
  const HapticDeviceInfo dull{"Still motor", false, false, false};
  struct Case {
    const char* name;
    std::vector<HapticDeviceInfo> devices;
    int expect;
  };
  // The result is an index into the list, or -1 for no choice. With {dull, pad, phone}, entry 0
  // cannot rumble and entry 1 is a controller, so the answer is 2.
  const Case cases[] = {
      {"nothing at all", {}, -1},
      {"a game controller alone is never rumbled", {pad}, -1},
      {"nor a haptic mouse", {mouse, pad}, -1},
      {"the vibrator behind a controller", {pad, phone}, 1},
      {"the first that can rumble", {dull, pad, phone}, 2},
      {"a vibrator that cannot rumble", {dull}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlHapticsBackend::PickDeviceVibrator(c.devices), c.expect) << c.name;
  }
}

}  // namespace
}  // namespace platform::desktop
