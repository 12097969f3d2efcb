// Contacts of pairs Bullet leaves alone in a step (both asleep, or asleep on resting
// scenery) are taken from what was read last time. A scene that sleeps, is woken, has
// scenery moved into it, changes layers and motion, loses bodies and has a trigger must
// give exactly the same callbacks, frame by frame, and the same poses either way.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world_hash.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;

class CallbackLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;

  void OnContactBegin(const Contact& c) override { Write("begin", c); }
  void OnContactEnd(const Contact& c) override { Write("end", c); }
  void OnTriggerEnter(const Contact& c) override { Write("enter", c); }
  void OnTriggerExit(const Contact& c) override { Write("exit", c); }

 private:
  void Write(const char* what, const Contact& c) {
    char line[192];
    std::snprintf(line, sizeof line, "%lld %s %s<-%s %.5f %.5f %.5f",
                  static_cast<long long>(world().clock().frameCount), what,
                  gameObject().name().c_str(), c.otherObject->name().c_str(), c.point.x, c.point.y,
                  c.point.z);
    log->push_back(line);
  }
};

struct Outcome {
  std::vector<std::string> log;
  uint64_t hash = 0;
};

Outcome Play(bool reuse) {
  Outcome out;
  World world;
  world.GetSystem<PhysicsWorld>().SetContactReuse(reuse);
  auto listen = [&out](GameObject* go) { go->AddComponent<CallbackLog>()->log = &out.log; };
  listen(physics_kit::MakeGround(world));
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i % 4) * 1.5f - 2.0f;
    const float y = 0.5f + static_cast<float>(i / 4) * 1.02f;
    GameObject* box = physics_kit::MakeBox(world, ("Box" + std::to_string(i)).c_str(),
                                           Vector3(x, y, 0), Vector3(1, 1, 1), true);
    listen(box);
    boxes.push_back(box);
  }
  GameObject* wall =
      physics_kit::MakeBox(world, "Wall", Vector3(0, 1, 6), Vector3(8, 2, 0.5f), false);
  listen(wall);
  GameObject* zone = physics_kit::MakeBox(world, "Zone", Vector3(6, 1, 0), Vector3(2, 2, 2), false);
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  listen(zone);

  for (int frame = 0; frame < 420; ++frame) {
    switch (frame) {
      case 120:  // everything has gone to sleep; one box is knocked into the next stack
        boxes[0]->GetComponent<RigidBody>()->AddForce({6, 0, 0}, ForceMode::VelocityChange);
        break;
      case 200:  // scenery moved into sleeping boxes
        wall->transform().SetPosition(Vector3(0, 1, 0.6f));
        break;
      case 240:  // a box on its own layer no longer meets the ground
        boxes[11]->SetLayer(9);
        Physics::IgnoreLayerCollision(0, 9);
        break;
      case 280:  // held, then let go
        boxes[5]->GetComponent<RigidBody>()->SetKinematic(true);
        break;
      case 300:
        boxes[5]->GetComponent<RigidBody>()->SetKinematic(false);
        boxes[6]->GetComponent<RigidBody>()->AddForce({8, 2, 0}, ForceMode::VelocityChange);
        break;
      case 330:  // a box taken away while others sleep on it
        world.Destroy(boxes[4]);
        break;
      default:
        break;
    }
    world.Frame(0.02f);
  }
  out.hash = HashWorldState(world);
  return out;
}

TEST(ContactReuse, TheSameCallbacksAndPosesAsReadingEveryPairEveryStep) {
  const Outcome read = Play(false);
  const Outcome reused = Play(true);
  // The scene did what it is meant to: contacts began and ended, the trigger was crossed.
  int begins = 0, ends = 0, enters = 0;
  for (const std::string& line : read.log) {
    begins += line.find(" begin ") != std::string::npos;
    ends += line.find(" end ") != std::string::npos;
    enters += line.find(" enter ") != std::string::npos;
  }
  EXPECT_GT(begins, 20);
  EXPECT_GT(ends, 2);
  EXPECT_GT(enters, 0) << "the knocked box reaches the zone";
  EXPECT_EQ(read.log, reused.log);
  EXPECT_EQ(read.hash, reused.hash);
}

}  // namespace

// The sync visits only colliders with objects of their own (standing alone, or riding on a
// body), kept on short lists; a collider moving between the lists is still followed.
TEST(ColliderLists, ATriggerIsFollowedStandingRidingAndStandingAgain) {
  World world;
  GameObject* zone = physics_kit::MakeBox(world, "Zone", Vector3(0, 0, 5), Vector3(1, 1, 1), false);
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  auto seenAt = [](float x) {
    RaycastHit hit;
    return Physics::Raycast(Vector3(x, 0, 0), Vector3(0, 0, 1), hit, 20.0f) &&
           hit.collider->gameObject().name() == "Zone";
  };
  world.Frame(0.02f);
  EXPECT_TRUE(seenAt(0));
  world.Frame(0.02f);
  // Scenery moved by game code; the frame's first query sees it where it is now (queries
  // bring moved scenery up to date once a frame).
  zone->transform().SetPosition(Vector3(3, 0, 5));
  EXPECT_TRUE(seenAt(3));
  EXPECT_FALSE(seenAt(0));
  auto* body = zone->AddComponent<RigidBody>();
  body->SetKinematic(true);
  world.Frame(0.02f);
  zone->transform().SetPosition(Vector3(-3, 0, 5));  // riding on its held body
  world.Frame(0.02f);
  EXPECT_TRUE(seenAt(-3));
  EXPECT_FALSE(seenAt(3));
  world.Destroy(body);
  world.Frame(0.02f);
  zone->transform().SetPosition(Vector3(6, 0, 5));  // standing alone again
  world.Frame(0.02f);
  EXPECT_TRUE(seenAt(6));
  EXPECT_FALSE(seenAt(-3));
}
