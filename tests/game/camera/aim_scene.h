#pragma once
// A small headless level for the aiming tests: a game loop, the archer from its template
// with the camera rig and the aim button, a wall 20 units ahead for the aim ray to meet,
// and a scripted finger. The arrow template is a stand-in without a collider: it flies for
// its whole life (1.3 s) and meets nothing, so the bow's own sequence can be read with
// the flight's end at a known time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs/aim_button_prefab.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "game/camera/camera_shake.h"
#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/projectiles/arrow.h"
#include "platform/input/scripted_input_driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace aim_test {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWallDistance = 20.0f;
// Centre of the aim button on the 1080 x 1920 screen.
inline const Vector2 kButton(content::kAimButtonX, content::kAimButtonY);
// Somewhere in the middle of the screen, off the button and out of the border band.
inline const Vector2 kOpenScreen(540.0f, 1100.0f);

inline GameObject* BuildStandInArrow(platform::World& world) {
  GameObject* root = world.CreateGameObject("StandInArrow");
  root->AddComponent<Arrow>();
  auto* rb = root->AddComponent<platform::RigidBody>();
  rb->SetMass(1.0f);
  rb->SetUseGravity(false);
  return root;
}

inline const platform::Prefab& StandInArrow() {
  static const platform::Prefab prefab{"StandInArrow", BuildStandInArrow};
  return prefab;
}

struct AimScene : testing::Test {
  platform::World world;
  platform::ScriptedInputDriver finger;
  std::vector<std::string> journal;
  GameLoop* loop = nullptr;
  Player* player = nullptr;
  PlayerShoot* shoot = nullptr;
  CameraSystem* camera = nullptr;
  GameObject* button = nullptr;
  GameObject* wall = nullptr;
  // Set before SetUp to build the archer with another arrow.
  platform::Prefab arrow = StandInArrow();

  void SetUp() override {
    world.SetInputDriver(&finger);
    world.RegisterScene("AimRange", [this](platform::World& w, platform::Scene&) {
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      GameObject* archer = w.Instantiate(content::ArcherPrefab(arrow));
      content::AddAiming(w, *archer);
      wall = w.CreateGameObject("Wall");
      wall->transform().SetPosition(Vector3(0.0f, 2.0f, kWallDistance));
      wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(60.0f, 30.0f, 1.0f));
      BuildExtras(w);
    });
    ASSERT_TRUE(world.LoadSceneImmediate("AimRange"));
    loop = world.FindObjectOfType<GameLoop>();
    player = world.FindObjectOfType<Player>();
    shoot = world.FindObjectOfType<PlayerShoot>();
    camera = world.FindObjectOfType<CameraSystem>();
    ASSERT_TRUE(loop && player && shoot && camera);
    button = world.Find("AimButton");
    ASSERT_NE(button, nullptr);
    camera->AimStarted.Subscribe([this] { journal.push_back("aim started"); });
    camera->ShootOpportunity.Subscribe([this] { journal.push_back("shoot"); });
    camera->AimEnded.Subscribe([this] { journal.push_back("aim ended"); });
    Run(1);
  }

  // Scene content a test adds next to the archer.
  virtual void BuildExtras(platform::World&) {}

  // The number of the frame that runs next (scripted input counts frames from 1).
  int64_t Next() const { return world.clock().frameCount + 1; }
  void Run(int frames) { world.RunFrames(frames, kFrame); }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Runs until the camera is in `state` (at most `limit` frames); false if it never was.
  bool RunUntil(CameraState state, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (camera->State() == state) return true;
      Run(1);
    }
    return camera->State() == state;
  }

  // Finger down on the aim button next frame, moved by `steps` (one per frame), lifted
  // after them. Returns the frame of the lift.
  int64_t PressAndDrag(const std::vector<Vector2>& steps, Vector2 from = kButton) {
    const int64_t start = Next();
    finger.TouchAt(start, 0, from, platform::TouchPhase::Began);
    Vector2 p = from;
    int64_t f = start;
    for (const Vector2& step : steps) {
      p += step;
      finger.TouchAt(++f, 0, p, platform::TouchPhase::Moved);
    }
    finger.TouchAt(++f, 0, p, platform::TouchPhase::Ended);
    return f;
  }
  // Finger down on the aim button next frame and held there (no lift scheduled).
  void Press(Vector2 at = kButton) { finger.TouchAt(Next(), 0, at, platform::TouchPhase::Began); }
  void MoveTo(Vector2 at) { finger.TouchAt(Next(), 0, at, platform::TouchPhase::Moved); }
  void Lift(Vector2 at = kButton) { finger.TouchAt(Next(), 0, at, platform::TouchPhase::Ended); }

  platform::Transform& Holder() const { return camera->Holder()->transform(); }
  Vector3 CameraPosition() const { return camera->Camera()->transform().position(); }
  platform::Transform& Body() const { return player->PlayerBody()->transform(); }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
};

}  // namespace aim_test
