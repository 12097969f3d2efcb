/*
 * Checks mesh renderers, lights, trails, particle effects and cameras through the state they
 * report, without drawing anything. Each fixture test gets a fresh World and its RenderRegistry,
 * which lists components while they are enabled on an active object. Time moves only when a test
 * calls Frame or RunFrames, mostly in steps of 1/60 s, so expected ages and counts follow from the
 * number of frames run. Emit, Clear and SetEnabled show their effect at once, while Destroy is
 * checked after a further frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RenderTest : public ::testing::Test {
 protected:
  // Must stay declared before registry, which is initialised from it; members are built in the
  // order they are declared.
  World world;
  RenderRegistry& registry = world.GetSystem<RenderRegistry>();
};

TEST_F(RenderTest, MaterialsAreCopiedByValueAndSharedOnRequest) {
  MaterialPtr red = Material::Create("Enemy", Color::Red());
  auto* a = world.CreateGameObject("A")->AddComponent<MeshRenderer>(PrimitiveShape::Capsule,
                                                                    Vector3(1, 2, 1), red);
  auto* b = world.CreateGameObject("B")->AddComponent<SkinnedMeshRenderer>(PrimitiveShape::Box,
                                                                           Vector3(1), red);
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

  // Asking for material() is what splits a from the shared one: from here on its sharedMaterial()
  // is the private copy too, while b still points at red.
  a->material().SetColor(Color::Blue());  // a's own copy
  EXPECT_EQ(a->material().color(), Color::Blue());
  EXPECT_EQ(red->color(), Color::Red());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());
  EXPECT_TRUE(a->hasInstanceMaterial());
  EXPECT_NE(a->sharedMaterial(), red);

  Material copy = *red;
  copy.SetColor(Color::Green());
  EXPECT_EQ(red->color(), Color::Red());
  // Reaches b through the shared pointer. The value copy above and a's own material are separate
  // objects, so neither stands in the way of this change.
  red->SetColor(Color::Yellow());  // shared: every renderer that shares it sees it
  EXPECT_EQ(b->sharedMaterial()->color(), Color::Yellow());

  auto* bare = world.CreateGameObject("Bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(bare->sharedMaterial(), nullptr);
  // With nothing assigned, material() still has to return something usable, and that is a white
  // one.
  EXPECT_EQ(bare->material().color(), Color::White());
}

TEST_F(RenderTest, WorldBoundsFollowShapeScaleAndTransform) {
  GameObject* go = world.CreateGameObject("Pillar");
  auto* r = go->AddComponent<MeshRenderer>(PrimitiveShape::Cylinder, Vector3(1, 4, 1));
  go->transform().SetPosition(Vector3(10, 0, 0));
  go->transform().SetLocalScale(Vector3(2, 1, 2));
  // The size is shape times scale: (1, 4, 1) by (2, 1, 2) gives 2 x 4 x 2, centred on the object's
  // position.
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);
  go->transform().SetEulerAngles(Vector3(0, 0, 90));  // lying down: height along x
  // The box stays aligned to the world axes, so a quarter turn about z swaps its x and y sizes: 2
  // x 4 becomes 4 x 2.
  b = r->bounds();
  EXPECT_NEAR(b.size().x, 4.0f, 1e-3f);
  EXPECT_NEAR(b.size().y, 2.0f, 1e-3f);

  r->SetShape(PrimitiveShape::Sphere, Vector3(-3.0f));  // negative sizes are taken as positive
  EXPECT_NEAR(r->localBounds().size().y, 3.0f, 1e-5f);
  r->SetMesh("", Bounds());  // bad input: unit box
  EXPECT_EQ(r->shape(), PrimitiveShape::Box);
  r->SetMesh("bow", Bounds(Vector3(0, 0.5f, 0), Vector3(0.2f, 1.0f, 0.1f)));
  EXPECT_EQ(r->meshName(), "bow");
  EXPECT_NEAR(r->localBounds().center.y, 0.5f, 1e-5f);
}

TEST_F(RenderTest, RegistryListsEnabledThingsOnly) {
  GameObject* go = world.CreateGameObject("Lamp");
  auto* mesh = go->AddComponent<MeshRenderer>();
  auto* light = go->AddComponent<Light>();
  auto* trail = go->AddComponent<TrailRenderer>();
  EXPECT_EQ(registry.renderers().size(), 1u);
  EXPECT_EQ(registry.lights().size(), 1u);
  mesh->SetEnabled(false);
  EXPECT_TRUE(registry.renderers().empty());
  go->SetActive(false);
  EXPECT_TRUE(registry.lights().empty());
  EXPECT_TRUE(registry.trails().empty());
  // The mesh was also switched off by itself, so waking the object brings back the light and the
  // trail but not the renderer; that needs its own SetEnabled.
  go->SetActive(true);
  mesh->SetEnabled(true);
  EXPECT_EQ(registry.renderers().size(), 1u);
  EXPECT_EQ(registry.trails().front(), trail);
  EXPECT_EQ(registry.lights().front(), light);
  world.Destroy(go);
  world.Frame(kFrame);
  EXPECT_TRUE(registry.renderers().empty());
  EXPECT_TRUE(registry.lights().empty());
}

// Switching on adds a renderer at the end of the list, switching off closes the gap without
// reordering the others, and repeating either changes nothing.
TEST_F(RenderTest, RegistryKeepsRenderersInTheOrderTheyWereEnabled) {
  std::vector<MeshRenderer*> r;
  for (const char* name : {"A", "B", "C", "D", "E"})
    r.push_back(world.CreateGameObject(name)->AddComponent<MeshRenderer>());
  // Reads the registry anew on each call, so one string compare covers both membership and order.
  auto names = [&] {
    std::string out;
    for (Renderer* x : registry.renderers())
      out += x->gameObject().name();
    return out;
  };
  EXPECT_EQ(names(), "ABCDE");
  // Each step: which renderer, its component (false) or its object (true), on or off,
  // and the list after it.
  struct Step {
    // Position in r, that is, the order of creation (0 is A, 4 is E), not the current place in the
    // registry's list.
    size_t index;
    bool object;
    bool on;
    const char* after;
  };
  // The steps build on each other, so their order matters. For example, B goes off and on and
  // moves from second to last (ACDEB); later C's object does the same, turning CDBA into DBA and
  // then DBAC.
  const Step steps[] = {
      {1, false, false, "ACDE"}, {1, false, true, "ACDEB"}, {1, false, true, "ACDEB"},
      {0, false, false, "CDEB"}, {4, false, false, "CDB"},  {4, false, false, "CDB"},
      {0, false, true, "CDBA"},  {2, true, false, "DBA"},   {2, true, true, "DBAC"},
      {4, false, true, "DBACE"}, {1, false, false, "DACE"},
  };
  for (const Step& s : steps) {
    if (s.object) {
      r[s.index]->gameObject().SetActive(s.on);
    } else {
      r[s.index]->SetEnabled(s.on);
    }
    EXPECT_EQ(names(), s.after) << "after switching " << s.index << (s.on ? " on" : " off");
  }
  world.Destroy(&r[0]->gameObject());
  world.Frame(kFrame);
  EXPECT_EQ(names(), "DCE");
}

TEST_F(RenderTest, OneShotEffectStopsAfterDurationPlusLifetime) {
  GameObject* go = world.CreateGameObject("Blood");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->main.SetStartLifetime(0.3f);
  // One particle each 0.05 s while the 0.5 s duration lasts; each then lives 0.3 s, so the effect
  // is over at about 0.8 s.
  ps->emission.rateOverTime = 20.0f;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());

  world.RunFrames(15, kFrame);  // 0.25 s
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0);
  world.RunFrames(20, kFrame);  // 0.58 s: emission over, particles left
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped());
  EXPECT_GT(ps->particleCount(), 0);
  // 42 frames so far; the particle born at 0.45 s lasts until 0.75 s, and an effect with a live
  // particle must not report itself stopped.
  world.RunFrames(7, kFrame);  // 0.70 s: the last particle (born at 0.45 s) still lives
  EXPECT_FALSE(ps->isStopped());
  world.RunFrames(7, kFrame);  // 0.82 s: past duration plus lifetime
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  // The same effect set to disable its object when done (pooled effects).
  ps->main.stopAction = ParticleStopAction::Disable;
  ps->Play();
  // One second is more than the 0.8 s a full run takes, so the stop action has come due.
  world.RunFrames(60, kFrame);
  EXPECT_FALSE(go->activeSelf());
  go->SetActive(true);  // plays again on enable
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderTest, EmissionCountsBurstsAndStopClear) {
  GameObject* go = world.CreateGameObject("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();  // plays on enable
  // Longer than the whole test, so no particle dies of age and the counts change only by emission
  // and Clear.
  ps->main.SetStartLifetime(10.0f);
  ps->emission.rateOverTime = 30.0f;
  ps->emission.bursts.push_back({0.55f, 7});
  world.RunFrames(30, kFrame);
  // 30 per second for 0.5 s makes 15. The margin of one allows for rounding when a particle falls
  // due right at the end of a step.
  EXPECT_NEAR(ps->particleCount(), 15, 1);
  world.RunFrames(4, kFrame);
  // 34 frames are 0.567 s: 17 from the rate plus the burst of 7.
  EXPECT_NEAR(ps->particleCount(), 24, 1) << "the burst at 0.55 s came once";
  // A large step emits what the time owes, spread over the step.
  world.Frame(0.3f);
  // 0.3 s at 30 per second owes 9 more: 24 + 9 = 33.
  EXPECT_NEAR(ps->particleCount(), 33, 1);
  float youngest = 1e9f, oldest = 0.0f;
  for (const Particle& p : ps->particles()) {
    youngest = std::min(youngest, p.age);
    oldest = std::max(oldest, p.age);
  }
  // Particles fall due 0.033 s apart, so the last one is younger than 0.05 s. Had they all been
  // born at the start of the step, the youngest would be about 0.3 s old.
  EXPECT_LT(youngest, 0.05f);
  EXPECT_GT(oldest, 0.5f);

  // A plain Stop ends emission only; the particles already out live on, as the unchanged count
  // after five frames shows.
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  const int left = ps->particleCount();
  world.RunFrames(5, kFrame);
  EXPECT_EQ(ps->particleCount(), left);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  world.Frame(kFrame);
  EXPECT_TRUE(ps->isStopped());

  ps->Play();
  // The clearing variant leaves nothing to wait for, so the effect is stopped at once, with no
  // frame in between.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());

  // Children play and stop with their parent.
  GameObject* childObject = world.CreateGameObject("Smoke", &go->transform());
  auto* child = childObject->AddComponent<ParticleSystem>();
  // Stopped first, so that the child can only be playing below because its parent's Play reached
  // it.
  child->Stop();
  ps->Play();
  EXPECT_TRUE(child->isPlaying());
  ps->Stop();
  EXPECT_FALSE(child->isEmitting());
}

// No frame runs in this test, so particles come from Emit alone and every position checked is the
// one a particle was born with.
TEST_F(RenderTest, EmissionShapes) {
  GameObject* go = world.CreateGameObject("Burst");
  go->transform().SetPosition(Vector3(5, 0, 0));
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.playOnEnable = false;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.SetStartSpeed(0.0f);
  ps->shape.type = ParticleShapeType::Sphere;
  ps->shape.radius = 2.0f;
  ps->shape.emitFromShell = true;
  ps->Emit(50);
  ASSERT_EQ(ps->particleCount(), 50);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(math::Distance(p.position, Vector3(5, 0, 0)), 2.0f, 1e-3f);
  }
  // Without this the sphere's particles would be mixed in with those checked against the box.
  ps->Clear();

  // On the surface of a body: a 1x2x1 box at the origin.
  GameObject* body = world.CreateGameObject("Body");
  auto* skin = body->AddComponent<SkinnedMeshRenderer>(PrimitiveShape::Box, Vector3(1, 2, 1));
  ps->shape.type = ParticleShapeType::SkinnedMeshSurface;
  ps->shape.skinnedMeshRenderer = skin;
  ps->Emit(100);
  for (const Particle& p : ps->particles()) {
    // Taking absolute values folds the six faces into three, at half the box's size: 0.5, 1 and
    // 0.5.
    const Vector3 d = glm::abs(p.position);
    const bool onFace = std::abs(d.x - 0.5f) < 1e-4f || std::abs(d.y - 1.0f) < 1e-4f ||
                        std::abs(d.z - 0.5f) < 1e-4f;
    EXPECT_TRUE(onFace) << p.position.x << " " << p.position.y << " " << p.position.z;
    // Being in the plane of a face is not enough: (0.5, 1.4, 0) passes onFace but lies above the
    // box, and the limit on y catches it.
    EXPECT_LE(d.x, 0.5f + 1e-4f);
    EXPECT_LE(d.y, 1.0f + 1e-4f);
  }
  // The body gone: falls back to the effect's own position.
  world.DestroyImmediate(body);
  ps->Clear();
  ps->Emit(3);
  EXPECT_EQ(ps->particles()[0].position, Vector3(5, 0, 0));

  // Local simulation follows the object.
  ps->main.simulationSpace = ParticleSimulationSpace::Local;
  ps->shape.type = ParticleShapeType::Point;
  ps->Clear();
  ps->Emit(1);
  go->transform().SetPosition(Vector3(0, 3, 0));
  // The particle was emitted while the object stood at (5, 0, 0). Its own position is relative to
  // the object, so moving the object moves it along.
  EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), Vector3(0, 3, 0));
  ps->main.maxParticles = 1;
  // One particle is alive already and the limit is one, so all five are refused and the old one
  // stays.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(RenderTest, TrailRecordsWhileMovingAndClears) {
  GameObject* arrow = world.CreateGameObject("Arrow");
  auto* trail = arrow->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  // Each step of 1 is well over minVertexDistance, so every frame adds one point; the move comes
  // before the frame, which puts the first point at z = 1 rather than at the start.
  for (int i = 0; i < 10; ++i) {
    arrow->transform().Translate(Vector3(0, 0, 1));
    world.Frame(kFrame);
  }
  EXPECT_EQ(trail->positionCount(), 10);
  EXPECT_EQ(trail->GetPosition(0), Vector3(0, 0, 1));
  world.RunFrames(10, kFrame);  // standing still: nothing new
  EXPECT_EQ(trail->positionCount(), 10);
  // The last point laid on the move is now 40 frames old, about 0.67 s, and so past the trail's
  // time of 0.5 s.
  world.RunFrames(30, kFrame);  // all older than 0.5 s, only the standing point stays fresh
  EXPECT_LE(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  // This test sets neither width nor colours, so these two checks rest on the component's
  // defaults.
  EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 0.05f);
  EXPECT_EQ(trail->ColorAt(1.0f), trail->endColor);
}

TEST_F(RenderTest, CameraConversionsAndMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* extra = world.CreateGameObject("Extra");
  extra->AddComponent<Camera>();
  GameObject* go = world.CreateGameObject("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  // The tag counts only while its object is active, so main() must look again instead of holding
  // on to cam.
  go->SetActive(false);
  EXPECT_EQ(Camera::main(), extra->GetComponent<Camera>()) << "untagged one as a fallback";
  go->SetActive(true);

  go->transform().SetPosition(Vector3(0, 2, -10));
  go->transform().SetEulerAngles(Vector3(0, 30, 0));
  cam->fieldOfView = 50.0f;
  // A point ahead lands in the centre; right is right and up is up on screen.
  const Vector3 ahead = go->transform().position() + go->transform().forward() * 10.0f;
  // Screen points are in pixels, with y growing upwards and z the depth in front of the camera.
  // The centre (540, 960) is half of a 1080 x 1920 screen.
  Vector3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 540.0f, 1e-2f);
  EXPECT_NEAR(s.y, 960.0f, 1e-2f);
  EXPECT_NEAR(s.z, 10.0f, 1e-3f);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + go->transform().right()).x, 540.0f);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + Vector3(0, 1, 0)).y, 960.0f);

  // Round trips through the ray and through a depth.
  const Vector2 pixels[] = {{0, 0}, {1080, 1920}, {200, 1500}, {540, 960}};
  // Two opposite corners, a point off centre and the centre itself; a mistake in aspect or in the
  // y direction could go unseen at the centre alone.
  for (const Vector2& p : pixels) {
    const Ray ray = cam->ScreenPointToRay(p);
    // Any distance along the ray must land on the same pixel, so the 7 is arbitrary.
    const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(7.0f));
    EXPECT_NEAR(back.x, p.x, 0.05f);
    EXPECT_NEAR(back.y, p.y, 0.05f);
    const Vector3 w = cam->ScreenToWorldPoint(Vector3(p, 4.0f));
    EXPECT_NEAR(cam->WorldToScreenPoint(w).z, 4.0f, 1e-3f);
  }
  // The vertical field of view spans the screen height.
  const Vector3 top =
      go->transform().position() + math::Euler(-25.0f, 30.0f, 0.0f) * math::kForward * 5.0f;
  // Half of the 50 degree field of view is 25, and a negative pitch looks up, so this direction
  // runs along the top edge of the view, whatever the distance.
  EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 1920.0f, 0.5f);
}

}  // namespace
}  // namespace platform
