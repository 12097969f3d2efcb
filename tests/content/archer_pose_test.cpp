// The archer's procedural pose: the arm's turn from hanging is the general from-to turn
// bit for bit, and a bone turned by anything else is put back on the next frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "content/prefabs/archer_pose.h"
#include "content/prefabs/archer_prefab.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "platform/scene/world.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
namespace math = platform::math;

constexpr float kFrame = 1.0f / 60.0f;

bool SameBits(const Quaternion& a, const Quaternion& b) {
  return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

TEST(ArcherPoseTest, TheTurnFromHangingIsTheFromToTurnBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vector3 cases[] = {
      Vector3(0.0f),                 // no direction at all
      Vector3(-0.0f, -0.0f, -0.0f),  // nor with negative zeros
      Vector3(1e-6f, 0.0f, 0.0f),    // too short to have one
      Vector3(2e-5f, 0.0f, 0.0f),    // just long enough
      Vector3(0.0f, -1.0f, 0.0f),    // hanging already
      Vector3(0.0f, -3.0f, 1e-7f),   // nearly hanging
      Vector3(0.0f, 1.0f, 0.0f),     // straight up, the opposite way
      Vector3(0.3f, -0.2f, -1.0f),   // an elbow's pole
      Vector3(0.12f, 0.58f, 0.61f),  // a raised bow arm
      Vector3(1e30f, 1e30f, 0.0f),   // too long to measure
      Vector3(inf, 0.0f, 0.0f),      // infinite
      Vector3(nan, 0.0f, 1.0f),      // not a number
  };
  const Vector3 down(0.0f, -1.0f, 0.0f);
  for (const Vector3& to : cases) {
    const Quaternion general = math::FromToRotation(down, to);
    const Quaternion fromDown = content::ArcherPose::FromDown(to);
    EXPECT_TRUE(SameBits(general, fromDown))
        << "to (" << to.x << ", " << to.y << ", " << to.z << "): " << general.w << " " << general.x
        << " " << general.y << " " << general.z << " against " << fromDown.w << " " << fromDown.x
        << " " << fromDown.y << " " << fromDown.z;
  }
}

TEST(ArcherPoseTest, ABoneTurnedByAnythingElseIsPutBackOnTheNextFrame) {
  platform::World world;
  world.RegisterScene("Arena", [](platform::World& w, platform::Scene&) {
    w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
    w.Instantiate(content::ArcherPrefab());
  });
  ASSERT_TRUE(world.LoadSceneImmediate("Arena"));
  world.RunFrames(60, kFrame);
  Player* player = Player::Instance();
  ASSERT_NE(player, nullptr);
  for (const char* name : {"Torso", "Head", "LegL", "LegR"}) {
    platform::Transform* bone = player->transform().Find(name);
    ASSERT_NE(bone, nullptr) << name;
    world.Frame(kFrame);
    const Quaternion posed = bone->localRotation();
    const Vector3 tip = bone->GetChild(0)->position();
    bone->SetLocalRotation(math::Euler(30.0f, 10.0f, -5.0f));
    EXPECT_FALSE(SameBits(bone->localRotation(), posed)) << name;
    world.Frame(kFrame);
    EXPECT_TRUE(SameBits(bone->localRotation(), posed)) << name << " is posed again";
    EXPECT_EQ(bone->GetChild(0)->position(), tip) << name << "'s parts follow";
  }
}

}  // namespace
