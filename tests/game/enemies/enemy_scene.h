/*
 * Builds a complete fight in the constructor and counts what the enemies do, so a test needs only
 * to act and compare. Loading the scene runs the builder, which creates the floor, game loop,
 * pools and archer before the enemies and stores a Watch for each enemy. Event handlers are then
 * attached to those watches, and one frame is run before the test gets control. From there the
 * test moves time forward with Run or RunUntil and reads the counters, which change inside the
 * events themselves.
 */
#pragma once
// A small headless fight: a walkable floor, the level's pools, the archer at the origin
// facing +z, and enemies placed in front of it.

#include <algorithm>
#include <functional>
#include <vector>

#include "content/game_physics.h"
#include "content/ground_body.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "game/core/game_loop.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_shoot.h"
#include "game/player/player.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/world.h"

namespace enemy_test {

using platform::Vector3;

// The fixed step of all frames; the 60 used when seconds are turned into frames has to match it.
constexpr float kFrame = 1.0f / 60.0f;

struct Placed {
  content::EnemySetup setup;
  Vector3 position{0.0f};
  float yaw = 180.0f;  // facing the archer
};

// What one enemy did, as the wave and the shooter would see it.
struct Watch {
  // The three pointers belong to the world and are valid only as long as the scene.
  Enemy* enemy = nullptr;
  EnemyBody* body = nullptr;
  EnemyShoot* shoot = nullptr;
  int dead = 0;
  int tookPosition = 0;
  // Counts the clip's shot events; bestShots counts the shots decided as hits.
  int shots = 0;
  int bestShots = 0;
  int fallEnds = 0;
  float fallEndSpeed = -1.0f;
  // Farthest a limb bone lay from the torso when the fall ended (the joints held).
  float fallEndGap = -1.0f;
};

// Handlers keep addresses inside `watches` and the builder keeps `this`, so the scene must stay
// where it was built and `watches` must not grow afterwards.
class EnemyScene {
 public:
  explicit EnemyScene(std::vector<Placed> enemies) : placed_(std::move(enemies)) {
    content::SetUpGamePhysics(world);
    world.RegisterScene("Fight", [this](platform::World& w, platform::Scene&) {
      platform::GameObject* floor = w.CreateGameObject("Floor");
      // With a thickness of 1 around y = -0.5, the top of the floor lies at y = 0, where the
      // enemies are placed.
      floor->transform().SetPosition(Vector3(0, -0.5f, 0));
      content::AddGroundBody(*floor, Vector3(60, 1, 60), true);
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      w.Instantiate(content::LevelPoolsPrefab());
      w.Instantiate(content::ArcherPrefab());
      for (const Placed& p : placed_) {
        platform::GameObject* go = w.Instantiate(content::EnemyPrefab(p.setup), p.position,
                                                 platform::math::Euler(0, p.yaw, 0));
        Watch watch;
        watch.enemy = go->GetComponent<Enemy>();
        watch.body = go->GetComponent<EnemyBody>();
        watch.shoot = go->GetComponent<EnemyShoot>();
        watches.push_back(watch);
      }
    });
    loaded = world.LoadSceneImmediate("Fight");
    // A second loop on purpose: growing the vector during loading may move its elements, so their
    // addresses are taken only once it is complete.
    for (size_t i = 0; i < watches.size(); ++i) {
      Watch* w = &watches[i];
      w->enemy->OnDead.Subscribe([w](Aggressor*) { ++w->dead; });
      w->enemy->OnTookFightPosition.Subscribe([w] { ++w->tookPosition; });
      w->enemy->EnemyAnimationCallback()->OnShoot.Subscribe([w] { ++w->shots; });
      w->shoot->OnBestShoot.Subscribe([w] { ++w->bestShots; });
      w->body->OnFallEnd.Subscribe([w] {
        ++w->fallEnds;
        w->fallEndSpeed = platform::math::Magnitude(w->body->CheckerFall()->velocity());
        const Vector3 torso = w->body->CheckerFall()->transform().position();
        for (const BodyPart* limb : {&w->body->LeftHand(), &w->body->RightHand(),
                                     &w->body->LeftLeg(), &w->body->RightLeg()}) {
          const Vector3 bone = limb->Colliders.front()->transform().position();
          // Keeps the largest of the four distances; the starting value of -1 loses to any real
          // one.
          w->fallEndGap = std::max(w->fallEndGap, platform::math::Distance(bone, torso));
        }
      });
    }
    // Gets the work of the first frame done before a test looks at the enemies.
    world.Frame(kFrame);
    player = Player::Instance();
  }

  // Rounds to the nearest frame, so 1.05 seconds give 63 even if the product comes out slightly
  // below.
  void Run(float seconds) { world.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }
  // Runs frames until `done` holds; false when `seconds` ran out first.
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    // Tests before each frame and once after the last, so a condition that already holds costs no
    // frame.
    for (int i = static_cast<int>(seconds * 60.0f); i > 0; --i) {
      if (done()) return true;
      world.Frame(kFrame);
    }
    return done();
  }

  platform::World world;
  bool loaded = false;
  std::vector<Watch> watches;
  Player* player = nullptr;

 private:
  std::vector<Placed> placed_;
};

}  // namespace enemy_test
