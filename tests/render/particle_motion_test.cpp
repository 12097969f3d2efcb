// Particles without motion (a run that draws nothing): every effect emits, ages and ends on
// the same frames with the same random draws as when it moves, so an effect that disables
// or destroys itself at its end (the pooled ones) does so on the same frame; only the
// particles stop moving.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 240;

struct Case {
  const char* name;
  ParticleStopAction stopAction;
  bool loop;
  float rate;
  int burst;
  float lifetimeMin, lifetimeMax;
  ParticleSimulationSpace space;
  bool floor;
  // Frame at which the effect is told to stop emitting (-1: never).
  int stopAt;
  ParticleShapeType shape = ParticleShapeType::Sphere;
  bool shell = false;
  int maxParticles = 1000;
};

const Case kCases[] = {
    {"pieces going back to their pool", ParticleStopAction::Disable, false, 0.0f, 20, 0.5f, 2.0f,
     ParticleSimulationSpace::World, true, -1},
    {"a spray destroying itself", ParticleStopAction::Destroy, false, 30.0f, 5, 0.2f, 0.9f,
     ParticleSimulationSpace::Local, false, -1},
    {"a looping smoke stopped later", ParticleStopAction::Disable, true, 25.0f, 0, 0.3f, 1.2f,
     ParticleSimulationSpace::World, false, 90},
    {"a looping glow left on", ParticleStopAction::None, true, 12.0f, 3, 1.0f, 1.0f,
     ParticleSimulationSpace::Local, false, -1},
    {"a point spray of pieces", ParticleStopAction::Disable, false, 0.0f, 12, 0.3f, 1.5f,
     ParticleSimulationSpace::World, true, -1, ParticleShapeType::Point},
    {"a shell burst destroying itself", ParticleStopAction::Destroy, false, 0.0f, 16, 0.2f, 1.0f,
     ParticleSimulationSpace::Local, false, -1, ParticleShapeType::Sphere, true},
    {"a stream from a point stopped later", ParticleStopAction::Disable, true, 40.0f, 0, 0.4f, 0.8f,
     ParticleSimulationSpace::World, false, 60, ParticleShapeType::Point},
    // Full most of the time: emission is refused (and draws nothing) until one ends.
    {"a capped stream with bursts", ParticleStopAction::Disable, true, 90.0f, 6, 0.5f, 1.5f,
     ParticleSimulationSpace::Local, false, 150, ParticleShapeType::Sphere, false, 25},
};

struct Trace {
  std::vector<int> counts;
  std::vector<bool> active;
  std::vector<bool> stopped;
  // Every particle's age after every frame, in listing order.
  std::vector<float> ages;
  float nextEffectsDraw = 0.0f;
};

// `motion` from the start; from frame `switchAt` on (when not -1) the other way, and from
// `switchBackAt` on back again.
Trace PlayEffect(const Case& c, bool motion, int switchAt = -1, int switchBackAt = -1) {
  World world;
  world.GetSystem<RenderRegistry>().SetParticleMotion(motion);
  GameObject* go = world.CreateGameObject("Effect");
  go->transform().SetPosition(Vector3(0, 1.0f, 0));
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = c.loop;
  ps->main.duration = 0.4f;
  ps->main.startLifetimeMin = c.lifetimeMin;
  ps->main.startLifetimeMax = c.lifetimeMax;
  ps->main.startSpeedMin = 1.0f;
  ps->main.startSpeedMax = 3.0f;
  ps->main.startSpinMax = 8.0f;
  ps->main.gravityModifier = 1.0f;
  ps->main.simulationSpace = c.space;
  ps->main.stopAction = c.stopAction;
  ps->main.maxParticles = c.maxParticles;
  ps->emission.rateOverTime = c.rate;
  if (c.burst > 0) ps->emission.bursts = {{0.0f, c.burst}};
  ps->shape.type = c.shape;
  ps->shape.radius = 0.2f;
  ps->shape.emitFromShell = c.shell;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.end = 0.0f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.end = Color(1, 1, 1, 0);
  ps->collision.enabled = c.floor;
  ps->collision.floorY = 0.0f;
  ps->Play();
  Ref<ParticleSystem> effect(ps);
  Trace t;
  for (int i = 0; i < kFrames; ++i) {
    if (i == c.stopAt && effect) effect->Stop();
    if (i == switchAt) world.GetSystem<RenderRegistry>().SetParticleMotion(!motion);
    if (i == switchBackAt) world.GetSystem<RenderRegistry>().SetParticleMotion(motion);
    world.Frame(kFrame);
    ParticleSystem* alive = effect.get();
    t.counts.push_back(alive ? alive->particleCount() : -1);
    t.active.push_back(alive && alive->gameObject().activeSelf());
    t.stopped.push_back(!alive || alive->isStopped());
    if (alive) {
      for (const Particle& p : alive->particles())
        t.ages.push_back(p.age);
    }
  }
  t.nextEffectsDraw = world.GetSystem<RenderRegistry>().effectsRandom().Value();
  return t;
}

class ParticleMotionOff : public ::testing::TestWithParam<Case> {};

TEST_P(ParticleMotionOff, EndsOnTheSameFramesWithTheSameDraws) {
  const Case& c = GetParam();
  const Trace moving = PlayEffect(c, true);
  const Trace still = PlayEffect(c, false);
  EXPECT_EQ(moving.counts, still.counts);
  EXPECT_EQ(moving.active, still.active);
  EXPECT_EQ(moving.stopped, still.stopped);
  EXPECT_EQ(moving.ages, still.ages) << "the same ages, to the bit, in the same order";
  EXPECT_EQ(moving.nextEffectsDraw, still.nextEffectsDraw) << "the effects' draws kept in step";
  if (c.maxParticles < 1000) {
    EXPECT_EQ(*std::max_element(still.counts.begin(), still.counts.end()), c.maxParticles);
  }
  // The effect really ended within the run (or, left looping, is still going).
  if (c.stopAction == ParticleStopAction::None) {
    EXPECT_GT(still.counts.back(), 0);
  } else {
    EXPECT_TRUE(still.stopped.back());
    EXPECT_FALSE(still.active.back());
  }
}

// Motion switched off and on again while the effect plays keeps it in step as well.
TEST_P(ParticleMotionOff, SwitchingMotionWhilePlayingKeepsTheSameFrames) {
  const Case& c = GetParam();
  const Trace moving = PlayEffect(c, true);
  for (const auto& [off, on] : {std::pair{1, 5}, std::pair{10, 100}, std::pair{30, -1}}) {
    const Trace switched = PlayEffect(c, true, off, on);
    EXPECT_EQ(moving.counts, switched.counts) << "off at " << off << ", on at " << on;
    EXPECT_EQ(moving.active, switched.active) << "off at " << off << ", on at " << on;
    EXPECT_EQ(moving.stopped, switched.stopped) << "off at " << off << ", on at " << on;
    EXPECT_EQ(moving.ages, switched.ages) << "off at " << off << ", on at " << on;
    EXPECT_EQ(moving.nextEffectsDraw, switched.nextEffectsDraw);
  }
  const Trace still = PlayEffect(c, false, 20, -1);
  EXPECT_EQ(moving.counts, still.counts) << "motion only from frame 20 on";
  EXPECT_EQ(moving.nextEffectsDraw, still.nextEffectsDraw);
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticleMotionOff, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p)
                             name += (*p == ' ') ? '_' : *p;
                           return name;
                         });

// Without motion a particle has no place of its own: it is listed at the effect's centre
// and stays there while it ages; with motion back on it moves from there.
TEST(ParticleMotionOff, ParticlesStayWhereTheyStarted) {
  World world;
  world.GetSystem<RenderRegistry>().SetParticleMotion(false);
  GameObject* go = world.CreateGameObject("Effect");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.gravityModifier = 1.0f;
  ps->main.SetStartLifetime(1.0f);
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 4}};
  ps->Play();
  world.Frame(kFrame);
  ASSERT_EQ(ps->particleCount(), 4);
  std::vector<Vector3> first;
  for (const Particle& p : ps->particles())
    first.push_back(p.position);
  ASSERT_EQ(ps->particles().size(), 4u);
  EXPECT_EQ(first[0], Vector3(0.0f)) << "the effect's centre, in its own space";
  world.RunFrames(20, kFrame);
  ASSERT_EQ(ps->particleCount(), 4);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(ps->particles()[i].position, first[i]);
    EXPECT_NEAR(ps->particles()[i].age, 21 * kFrame, 1e-4f) << "they still age";
  }
  world.GetSystem<RenderRegistry>().SetParticleMotion(true);
  world.Frame(kFrame);
  EXPECT_NE(ps->particles()[0].position, first[0]) << "motion back on, they move again";
}

// The order of a moving piece's draws is part of what a run looks like: the same seed must
// give the same pieces on every build. Without a shape a piece draws its speed, lifetime and
// size, then its starting turn (axis, then angle) and its spin (speed, then direction).
TEST(ParticleDraws, ASpinningPieceDrawsInItsFixedOrder) {
  World world;
  RenderRegistry& registry = world.GetSystem<RenderRegistry>();
  registry.SetParticleMotion(true);
  GameObject* go = world.CreateGameObject("Effect");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->shape.enabled = false;
  ps->main.startSpinMax = 8.0f;
  ps->main.startSpeedMin = 1.0f;
  ps->main.startSpeedMax = 3.0f;
  ps->main.startLifetimeMin = 0.5f;
  ps->main.startLifetimeMax = 2.0f;
  ps->emission.rateOverTime = 0.0f;
  Random expected = registry.effectsRandom();
  ps->Emit(1);
  ASSERT_EQ(ps->particles().size(), 1u);
  const Particle& p = ps->particles()[0];
  const float speed = expected.Range(1.0f, 3.0f);
  const float lifetime = expected.Range(0.5f, 2.0f);
  expected.Range(ps->main.startSizeMin, std::max(ps->main.startSizeMin, ps->main.startSizeMax));
  const Vector3 axis = expected.OnUnitSphere();
  const float angle = expected.Range(0.0f, 6.2831853f);
  const float spinSpeed = expected.Range(0.0f, 8.0f);
  const Vector3 spinAxis = expected.OnUnitSphere();
  EXPECT_EQ(p.lifetime, lifetime);
  EXPECT_EQ(glm::length(p.velocity), glm::length(math::kForward * speed));
  EXPECT_EQ(p.rotation, glm::angleAxis(angle, axis));
  EXPECT_EQ(p.angularVelocity, spinAxis * spinSpeed);
  EXPECT_EQ(registry.effectsRandom().Value(), expected.Value()) << "nothing else was drawn";
}

}  // namespace
}  // namespace platform
