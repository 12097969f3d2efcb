// What the autoplay bot shoots at, in small yards: the body of an enemy in the open, the
// head of one whose body a wall covers, dynamite among several enemies, an arrow box when
// its arrow's burst would take several enemies standing together. Each choice is the ray
// test a player's eye makes along the aim.

#include <gtest/gtest.h>

#include "content/autoplay/target_chooser.h"
#include "game/camera/camera_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "tests/game/level_scene.h"

namespace {

using content::TargetChooser;
using level_test::Cat;
using level_test::Gunman;
using level_test::Num;
using Kind = TargetChooser::Kind;
using platform::Vector3;

std::string Wall(float z, float height) {
  return Cat({R"(, {"kind": "wall", "position": [0, )", Num(height * 0.5f), ", ", Num(z),
              R"(], "size": [4, )", Num(height), R"(, 0.4]})"});
}

std::string WaveWith(const std::string& enemies, const std::string& props) {
  return Cat({R"([{"point": {"position": [0, 0, 0], "yaw": 0}, "enemies": [)", enemies,
              R"(], "props": [)", props, "]}]"});
}

struct Case {
  const char* what;
  std::string enemies;
  std::string props;
  std::string ground;
  bool specialArrow;
  Kind expected;
  // False: nothing is in the open, the aim waits on the body for the enemy to step out.
  bool inTheOpen = true;
};

TEST(AutoplayChoice, ThePlayersChoiceOfTarget) {
  const std::string dynamite = R"({"kind": "dynamite", "position": [0.5, 0, 14]})";
  const std::string box = R"({"kind": "arrowBox", "arrow": "fire", "position": [-4, 0, 8]})";
  const std::string three = Cat({Gunman(-1, 15), ", ", Gunman(0.5f, 15), ", ", Gunman(2, 15)});
  const std::string spread = Cat({Gunman(-4, 15), ", ", Gunman(1, 15), ", ", Gunman(6, 18)});
  const Case cases[] = {
      {"an enemy in the open: the body", Gunman(0, 12), "", "", false, Kind::Body},
      {"the body behind a wall: the head", Gunman(0, 12), "", Wall(11, 1.45f), false, Kind::Head},
      {"two enemies by dynamite: the dynamite", Cat({Gunman(-0.5, 14), ", ", Gunman(1.5, 14)}),
       dynamite, "", false, Kind::Dynamite},
      {"one enemy by dynamite: the enemy", Gunman(0.5, 15), dynamite, "", false, Kind::Body},
      {"three enemies close together and a box: the box", three, box, "", false, Kind::ArrowBox},
      {"three enemies spread out and a box: an enemy", spread, box, "", false, Kind::Body},
      {"a special arrow on the bow: an enemy", three, box, "", true, Kind::Body},
      {"wholly behind a wall: wait on the body", Gunman(0, 12), "", Wall(11, 3.0f), false,
       Kind::Body, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level_test::LevelScene scene(
        level_test::FlatYard(WaveWith(c.enemies, c.props), "[]", c.ground));
    ASSERT_TRUE(scene.loaded);
    scene.Run(0.5f);
    auto* camera = scene.world.FindObjectOfType<CameraSystem>();
    ASSERT_NE(camera, nullptr);
    const TargetChooser chooser(*camera);
    TargetChooser::Props props;
    props.Gather(scene.world);
    const TargetChooser::Target target = chooser.Choose(*scene.wave(0), c.specialArrow, props);
    ASSERT_TRUE(target.valid());
    EXPECT_EQ(static_cast<int>(target.kind), static_cast<int>(c.expected))
        << "aimed at " << target.collider->gameObject().name() << " at y " << target.Point().y;
    EXPECT_EQ(chooser.Reaches(target), c.inTheOpen);
  }
}

TEST(AutoplayChoice, NothingLeftStandingIsNoTarget) {
  level_test::LevelScene scene(level_test::FlatYard(WaveWith(Gunman(0, 12), "")));
  ASSERT_TRUE(scene.loaded);
  scene.Run(0.5f);
  scene.KillWave(0);
  auto* camera = scene.world.FindObjectOfType<CameraSystem>();
  const TargetChooser chooser(*camera);
  TargetChooser::Props props;
  props.Gather(scene.world);
  EXPECT_FALSE(chooser.Choose(*scene.wave(0), false, props).valid());
}

// A choice nobody wants (the bot's, while no aim button is up) casts no ray; it asks the
// physics queries once exactly when Choose would have cast at least one.
TEST(AutoplayChoice, AChoiceNobodyWantsCastsNoRayAndAsksTheQueriesWhenAChoiceWould) {
  const std::string dynamite = R"({"kind": "dynamite", "position": [0.5, 0, 14]})";
  struct Pass {
    const char* what;
    std::string enemies;
    std::string props;
    bool casts;
  };
  const Pass cases[] = {
      {"an enemy in the open", Gunman(0, 12), "", true},
      {"two enemies by dynamite", Cat({Gunman(-0.5, 14), ", ", Gunman(1.5, 14)}), dynamite, true},
      {"an enemy beyond the aim's reach", Gunman(0, 42), "", false},
      {"an enemy behind the archer", Gunman(0, -4), "", false},
  };
  for (const Pass& c : cases) {
    SCOPED_TRACE(c.what);
    level_test::LevelScene scene(level_test::FlatYard(WaveWith(c.enemies, c.props)));
    ASSERT_TRUE(scene.loaded);
    scene.Run(0.5f);
    auto* camera = scene.world.FindObjectOfType<CameraSystem>();
    ASSERT_NE(camera, nullptr);
    TargetChooser::Props props;
    props.Gather(scene.world);
    const TargetChooser choosing(*camera);
    choosing.Choose(*scene.wave(0), false, props);
    EXPECT_EQ(choosing.raysCast() > 0, c.casts);
    const TargetChooser passing(*camera);
    EXPECT_EQ(passing.PassOver(*scene.wave(0), false, props), c.casts);
    EXPECT_EQ(passing.raysCast(), 0);
    // The pass leaves nothing behind: a choice after it is the choice.
    const TargetChooser::Target after = passing.Choose(*scene.wave(0), false, props);
    const TargetChooser::Target fresh = choosing.Choose(*scene.wave(0), false, props);
    EXPECT_EQ(after.collider.get(), fresh.collider.get());
    EXPECT_EQ(passing.raysCast(), choosing.raysCast() / 2);
  }
}

// The first query of a frame brings scenery that game code moved up to date for the rest
// of the frame; a pass over a choice asks at the same moment, so the queries after it
// see what they see after a real choice.
TEST(AutoplayChoice, QueriesAfterAPassSeeWhatTheySeeAfterAChoice) {
  struct Seen {
    bool nearHit = false, farHit = false;
    float nearDistance = 0.0f, farDistance = 0.0f;
  };
  auto run = [](bool pass) {
    Seen seen;
    platform::GameObject* crate = nullptr;
    level_test::LevelScene scene(
        level_test::FlatYard(WaveWith(Gunman(0, 12), "")), [&crate](platform::World& w) {
          crate = w.CreateGameObject("Crate");
          crate->transform().SetPosition(Vector3(8.0f, 1.0f, 20.0f));
          crate->AddComponent<platform::BoxCollider>()->SetSize(Vector3(1.0f, 2.0f, 1.0f));
        });
    EXPECT_TRUE(scene.loaded);
    if (!scene.loaded) return seen;
    scene.Run(0.5f);
    auto* camera = scene.world.FindObjectOfType<CameraSystem>();
    TargetChooser::Props props;
    props.Gather(scene.world);
    const TargetChooser chooser(*camera);
    // Between frames, as the bot plays: a frame that queried nothing, game code moves
    // the crate, the bot looks for a target, and the crate moves on.
    scene.world.Frame(level_test::kFrame);
    const Vector3 near(-4.0f, 1.0f, 20.0f), far(5.0f, 1.0f, 25.0f);
    crate->transform().SetPosition(near);
    if (pass)
      EXPECT_TRUE(chooser.PassOver(*scene.wave(0), false, props));
    else
      EXPECT_TRUE(chooser.Choose(*scene.wave(0), false, props).valid());
    crate->transform().SetPosition(far);
    const Vector3 eye(0.0f, 1.0f, 0.0f);
    platform::RaycastHit hit;
    seen.nearHit = platform::Physics::Raycast(eye, near - eye, hit, 100.0f) &&
                   hit.collider->gameObject().name() == "Crate";
    seen.nearDistance = hit.distance;
    seen.farHit = platform::Physics::Raycast(eye, far - eye, hit, 100.0f) &&
                  hit.collider->gameObject().name() == "Crate";
    seen.farDistance = hit.distance;
    return seen;
  };
  const Seen chose = run(false);
  const Seen passed = run(true);
  EXPECT_EQ(passed.nearHit, chose.nearHit);
  EXPECT_EQ(passed.farHit, chose.farHit);
  EXPECT_EQ(passed.nearDistance, chose.nearDistance);
  EXPECT_EQ(passed.farDistance, chose.farDistance);
  // Whichever place the queries saw the crate at, they saw it at one of them.
  EXPECT_NE(chose.nearHit, chose.farHit);
}

}  // namespace
