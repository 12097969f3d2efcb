// Same seed and input, same run.

#include <gtest/gtest.h>

#include "platform/input/scripted_input_driver.h"
#include "platform/scene/world.h"
#include "platform/scene/world_hash.h"

using namespace platform;

namespace {
// Wanders with random turns, follows touches, and spawns a child now and then.
class Wanderer : public Component {
 protected:
  void Update() override {
    Transform& t = transform();
    t.Rotate({0, Random::Shared().Range(-30.0f, 30.0f), 0});
    t.Translate(t.forward() * Time::deltaTime() * 2.0f);
    if (world().input().touchCount() > 0)
      t.Translate({world().input().GetTouch(0).position.x * 1e-3f, 0, 0});
    // Drawn on every Update from the same shared generator as the turn, so one update more, fewer
    // or out of order shifts all later draws and shows up in the hash.
    if (Random::Shared().Range(0, 50) == 0) world().CreateGameObject("spawn", &t);
  }
};

// Each call builds its own World and replays the same drag, so only the seed and the frame count
// differ between runs.
uint64_t RunOnce(uint64_t seed, int frames) {
  WorldOptions options;
  options.seed = seed;
  World world(options);
  ScriptedInputDriver input;
  input.Drag(10, {100, 100}, {600, 900}, 20);
  world.SetInputDriver(&input);
  for (int i = 0; i < 20; ++i)
    world.CreateGameObject(std::string("w").append(std::to_string(i)))->AddComponent<Wanderer>();
  world.RunFrames(frames);
  return HashWorldState(world);
}
}  // namespace

TEST(DeterminismTest, SameSeedAndInputGiveTheSameWorld) {
  const uint64_t a = RunOnce(7, 240);
  EXPECT_EQ(a, RunOnce(7, 240));
  // Without these two checks a hash that ignored the state would pass.
  EXPECT_NE(a, RunOnce(8, 240));
  EXPECT_NE(a, RunOnce(7, 239));
}
