// Pieces of a burst: particles that tumble, land on the collision floor, bounce, slide to
// a stop and lie there, holding their size before they shrink away; the collector draws
// them as lit boxes that turn with them.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/frame/render_frame.h"
#include "platform/frame/scene_collector.h"
#include "platform/frame/ui_draw_list.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Not zero, so a piece that came to rest at height 0 instead of at floorY would fail the checks.
constexpr float kFloor = 0.25f;

// The world owns the object behind the returned pointer. A test can still change settings after
// this returns, because Play runs no frame and the burst only flies once the test steps the world.
ParticleSystem* Pieces(World& world) {
  GameObject* go = world.CreateGameObject("Pieces");
  go->transform().SetPosition(Vector3(0, 1.5f, 0));
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.05f;
  // Equal limits make the 20 pieces age together, so a frame count tells the age of every one of
  // them.
  ps->main.startLifetimeMin = 2.0f;
  ps->main.startLifetimeMax = 2.0f;
  ps->main.startSpeedMin = 2.0f;
  ps->main.startSpeedMax = 4.0f;
  ps->main.SetStartSize(0.2f);
  ps->main.gravityModifier = 1.0f;
  ps->main.startSpinMax = 10.0f;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 20}};
  ps->shape.type = ParticleShapeType::Sphere;
  ps->shape.radius = 0.1f;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = 0.0f;
  // A share of the lifetime: 0.75 of 2 s holds the full size until 1.5 s, and the shrinking fills
  // the last 0.5 s.
  ps->sizeOverLifetime.from = 0.75f;
  ps->collision.enabled = true;
  ps->collision.floorY = kFloor;
  ps->render.mode = ParticleRenderMode::Chunk;
  ps->render.material = Material::Create("Piece", Color(0.8f, 0.2f, 0.1f));
  ps->Play();
  return ps;
}

TEST(ParticlePieces, FlyLandAndLieOnTheFloorHoldingTheirSizeUntilTheyShrinkAway) {
  World world;
  ParticleSystem* ps = Pieces(world);
  world.RunFrames(6, kFrame);
  ASSERT_EQ(ps->particleCount(), 20);
  bool spun = false;
  for (const Particle& p : ps->particles())
    spun = spun || glm::length(p.angularVelocity) > 0.5f;
  EXPECT_TRUE(spun) << "they tumble as they fly";

  // 6 + 84 frames bring the age to the 1.5 s at which shrinking starts, so a longer run here would
  // break the size check below.
  world.RunFrames(84, kFrame);  // 1.5 s: all down, well before their end
  for (const Particle& p : ps->particles()) {
    EXPECT_TRUE(p.resting);
    // The position is the centre of the piece, so it rests half a size up: 0.25 + 0.5 * 0.2 =
    // 0.35.
    EXPECT_NEAR(p.position.y, kFloor + 0.5f * p.size, 1e-4f) << "on the floor, not in it";
    EXPECT_EQ(p.velocity, Vector3(0.0f));
    EXPECT_EQ(p.angularVelocity, Vector3(0.0f));
    EXPECT_FLOAT_EQ(p.size, 0.2f) << "full size while they lie";
  }
  const Vector3 before = ps->particles().front().position;
  world.RunFrames(12, kFrame);  // 1.7 s: lying still, shrinking
  EXPECT_EQ(ps->particles().front().position.x, before.x);
  EXPECT_LT(ps->particles().front().size, 0.2f);
  // 132 frames in all, or 2.2 s, which is past the 2 s lifetime; with no loop and no pieces left
  // the effect counts as stopped.
  world.RunFrames(30, kFrame);
  EXPECT_TRUE(ps->isStopped());
}

TEST(ParticlePieces, WithoutAFloorTheyFallOn) {
  World world;
  ParticleSystem* ps = Pieces(world);
  // Switched off before the first frame, so no piece ever meets the floor.
  ps->collision.enabled = false;
  world.RunFrames(90, kFrame);
  for (const Particle& p : ps->particles())
    EXPECT_LT(p.position.y, kFloor - 1.0f);
}

TEST(ParticlePieces, AreDrawnAsTurningLitBoxesNotSprites) {
  World world;
  ParticleSystem* ps = Pieces(world);
  world.RunFrames(3, kFrame);
  SceneCollector collector;
  RenderFrame frame;
  UiDrawList ui;
  collector.Collect(world, 540, 960, frame, ui);
  EXPECT_TRUE(frame.particles.empty());
  int boxes = 0;
  for (const MeshDraw& m : frame.meshes) {
    // The effect is the only thing in this world, so a box without a shadow can be counted as a
    // piece.
    if (m.shape != MeshShape::Box || m.castShadow) continue;
    ++boxes;
    EXPECT_EQ(m.emission.a, 0.0f) << "lit, so they show their sides";
    EXPECT_GT(m.emission.r, 0.0f) << "and lifted so they read bright";
  }
  EXPECT_EQ(boxes, ps->particleCount());
}

}  // namespace
}  // namespace platform
