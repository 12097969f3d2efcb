// Cost of one aim-and-shoot cycle through the real input path: the finger presses the aim
// button, drags for 30 frames and lifts; the arrow flies to a wall 20 units ahead, and the
// camera comes back. Reports the cost per frame of the cycle (camera, bow, archer pose and
// arrow together; nothing else is in the scene but the wall), and heap allocations once
// warm: those of the arrow's own life per cycle (made at the press, launched, in flight,
// ended), and those of every other frame (press, drag, camera moves), which should be none.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "content/prefabs/aim_button_prefab.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/projectiles/arrow.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDragFrames = 30;

// The cycle's finger, computed from the frame number (a script would allocate).
class CycleFinger : public platform::InputDriver {
 public:
  void StartAt(int64_t frame) { start_ = frame; }
  void Poll(platform::Input& input, int64_t frame) override {
    const int64_t k = frame - start_;
    if (start_ < 0 || k < 0 || k > kDragFrames + 1) return;
    platform::Touch t;
    t.fingerId = 0;
    // A slow drag up and to the right, well inside the screen.
    const float step = static_cast<float>(std::min<int64_t>(k, kDragFrames));
    t.position = Vector2(content::kAimButtonX, content::kAimButtonY) + Vector2(0.1f, 0.05f) * step;
    t.phase = k == 0             ? platform::TouchPhase::Began
              : k <= kDragFrames ? platform::TouchPhase::Moved
                                 : platform::TouchPhase::Ended;
    input.SetTouch(t);
  }

 private:
  int64_t start_ = -1;
};

struct Range {
  platform::World world;
  CycleFinger finger;
  CameraSystem* camera = nullptr;

  Range() {
    world.SetInputDriver(&finger);
    world.RegisterScene("Range", [](platform::World& w, platform::Scene&) {
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      // The ordinary arrow, flying at 30 units per second.
      platform::GameObject* archer = w.Instantiate(content::ArcherPrefab());
      content::AddAiming(w, *archer);
      platform::GameObject* wall = w.CreateGameObject("Wall");
      wall->transform().SetPosition(Vector3(0.0f, 2.0f, 20.0f));
      wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(60.0f, 30.0f, 1.0f));
    });
    world.LoadSceneImmediate("Range");
    world.Frame(kFrame);
    camera = world.FindObjectOfType<CameraSystem>();
  }

  struct Allocs {
    uint64_t nock = 0;    // the press: the new arrow is made
    uint64_t launch = 0;  // the arrow leaves the bow and joins the physics world
    uint64_t flight = 0;  // frames of the flight (the new arrow's trail grows its points)
    uint64_t end = 0;     // the arrow hits, reports and removes itself
    uint64_t other = 0;   // every other frame of the cycle
    int64_t otherFrames = 0;
  };

  // One cycle; returns its frames and adds its allocations by phase.
  int Cycle(Allocs* allocs = nullptr) {
    finger.StartAt(world.clock().frameCount + 1);
    PlayerShoot* shoot = Player::Instance()->PlayerShoot();
    platform::Ref<Arrow> arrow;
    bool launched = false;
    bool ended = false;
    int frames = 0;
    bool started = false;
    while (frames < 600) {
      const uint64_t before = bench::AllocationCount();
      world.Frame(kFrame);
      const uint64_t made = bench::AllocationCount() - before;
      ++frames;
      uint64_t* into = allocs ? &allocs->other : nullptr;
      if (frames == 1) {
        arrow = shoot->FiredArrow();
        if (allocs) into = &allocs->nock;
      } else if (!launched && arrow && !arrow->transform().parent()) {
        launched = true;
        if (allocs) into = &allocs->launch;
      } else if (launched && !ended && shoot->FiredArrow() == nullptr) {
        ended = true;
        if (allocs) into = &allocs->end;
      }
      if (allocs && into == &allocs->other) {
        if (launched && !ended) {
          into = &allocs->flight;
        } else {
          ++allocs->otherFrames;
        }
      }
      if (into) *into += made;
      started = started || camera->State() != CameraState::ThirdView;
      if (started && camera->State() == CameraState::ThirdView && frames > kDragFrames + 2) break;
    }
    return frames;
  }
};

void BM_AimAndShootCycle(benchmark::State& state) {
  Range range;
  // Warm: pools, physics lists, routine frames and event lists have grown.
  for (int i = 0; i < 3; ++i)
    range.Cycle();
  Range::Allocs allocs;
  int64_t frames = 0;
  for (auto _ : state)
    frames += range.Cycle(&allocs);
  const double cycles = static_cast<double>(state.iterations());
  state.counters["frames/cycle"] = static_cast<double>(frames) / cycles;
  state.counters["us/frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs nock"] = static_cast<double>(allocs.nock) / cycles;
  state.counters["allocs launch"] = static_cast<double>(allocs.launch) / cycles;
  state.counters["allocs flight"] = static_cast<double>(allocs.flight) / cycles;
  state.counters["allocs end"] = static_cast<double>(allocs.end) / cycles;
  state.counters["allocs/other frame"] =
      static_cast<double>(allocs.other) / static_cast<double>(allocs.otherFrames);
}
BENCHMARK(BM_AimAndShootCycle)->Unit(benchmark::kMillisecond);

// The same scene standing still: what a frame costs without the cycle.
void BM_AimRangeIdleFrame(benchmark::State& state) {
  Range range;
  range.world.RunFrames(60, kFrame);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state)
    range.world.Frame(kFrame);
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(BM_AimRangeIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
