// 200 animators with four-state controllers (idle, walk, run, shoot: bool, float and trigger
// transitions, a blend, clip events to a relay component) advanced by one frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;

// Takes the clip events sent by the Step and ShootEvent marks. It ignores the name, and by
// returning true it reports each message as received.
class Relay : public Component {
 public:
  int calls = 0;
  bool ReceiveMessage(std::string_view) override {
    ++calls;
    return true;
  }
};

// Builds the one controller that all 200 animators share through the pointer.
std::shared_ptr<AnimatorController> FourStates() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Soldier";
  c->Bool("Walk").Float("Movement").Trigger("Shoot");
  AnimationClip idle{"Idle", 2.0f, true, {}, Vector3(0.0f), 0.0f};
  AnimationClip walk{"Walk", 1.0f, true, {{0.25f, "Step"}, {0.75f, "Step"}}, Vector3(0, 0, 1.5f),
                     0.0f};
  AnimationClip run{"Run", 0.6f, true, {{0.3f, "Step"}, {0.8f, "Step"}}, Vector3(0, 0, 4.0f), 0.0f};
  AnimationClip shoot{"Shoot", 0.5f, false, {{0.4f, "ShootEvent"}}, Vector3(0.0f), 0.0f};
  c->State("Idle", idle).State("Walk", walk).State("Run", run).State("Shoot", shoot);
  // An empty condition list makes a transition that no parameter holds back; only the Shoot to
  // Idle one is built that way.
  auto on = [](const char* from, const char* to, std::vector<AnimatorCondition> cond, float blend) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(cond);
    t.duration = blend;
    return t;
  };
  c->Transition(on("Idle", "Walk", {{"Walk"}}, 0.1f));
  c->Transition(on("Walk", "Idle", {{"Walk", AnimatorConditionMode::IfNot}}, 0.1f));
  // Greater here and Less on the way back share the 0.5 threshold. The benchmark sets only 1.0 and
  // 0.0, so the value is always clearly on one side.
  c->Transition(on("Walk", "Run", {{"Movement", AnimatorConditionMode::Greater, 0.5f}}, 0.1f));
  c->Transition(on("Run", "Walk", {{"Movement", AnimatorConditionMode::Less, 0.5f}}, 0.1f));
  c->Transition(on(AnimatorController::kAnyState, "Shoot", {{"Shoot"}}, 0.0f));
  AnimatorTransition back = on("Shoot", "Idle", {}, 0.1f);
  // With no conditions, the exit time alone decides when Shoot returns to Idle.
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  c->Transition(back);
  return c;
}

void BM_Animators200(benchmark::State& state) {
  World world;
  auto controller = FourStates();
  std::vector<Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = world.CreateGameObject("Soldier");
    go->AddComponent<Relay>();
    animators.push_back(go->AddComponent<Animator>(controller));
  }
  auto& system = world.GetSystem<AnimationSystem>();
  // Hashed at compile time, so the timed loop passes integers and hashes no strings.
  constexpr int kWalk = Animator::StringToHash("Walk");
  constexpr int kMovement = Animator::StringToHash("Movement");
  constexpr int kShoot = Animator::StringToHash("Shoot");
  int frame = 0;
  // Read after the setup, so making the objects is not counted, but whatever grows during the
  // first timed frames is.
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // Every animator changes its mind now and then, staggered.
    for (size_t i = 0; i < animators.size(); ++i) {
      // Animator 0 starts at phase 0 and animator 1 at phase 7, so animator 1 reaches phase 60 on
      // frame 53. As 7 and 240 share no factor, the 200 animators have 200 different phases, and
      // at most five parameters are set in one frame.
      const int phase = (frame + static_cast<int>(i) * 7) % 240;
      Animator* a = animators[i];
      if (phase == 0) a->SetBool(kWalk, true);
      if (phase == 60) a->SetFloat(kMovement, 1.0f);
      if (phase == 120) a->SetFloat(kMovement, 0.0f);
      if (phase == 150) a->SetBool(kWalk, false);
      if (phase == 200) a->SetTrigger(kShoot);
    }
    // Called directly instead of through a world frame, which keeps the other systems out of the
    // measurement.
    system.OnAnimate(1.0f / 60.0f);
    ++frame;
  }
  // Rate and invert together give time divided by animators advanced: an iteration of 20
  // microseconds shows as 100 ns.
  state.counters["ns_per_animator"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 200.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_Animators200);

}  // namespace
