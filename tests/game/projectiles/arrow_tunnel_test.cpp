// The player's arrow, through its real template and launch, shot at thin targets (boards a
// centimetre or a few thick, rods as thin as an arm's bone) from seeded random angles,
// distances and speeds up to the bow's fastest: it never comes out on the far side.

#include <gtest/gtest.h>

#include "content/prefabs/arrow_prefabs.h"
#include "platform/core/random.h"
#include "platform/physics/capsule_collider.h"
#include "tests/game/projectiles/arrow_range.h"

using namespace arrow_test;
namespace math = platform::math;

namespace {

constexpr int kShots = 10000;
// Targets shot at together, far enough apart that no arrow can reach another one.
constexpr int kGrid = 10;
constexpr float kSpacing = 90.0f;

struct Slot {
  platform::GameObject* target = nullptr;
  SpyTarget* spy = nullptr;
  bool rod = false;
  float half = 0.0f;   // half the thickness (boards) or the radius (rods)
  float reach = 0.0f;  // how far from the centre an aim point may lie along the face
  Vector3 centre{0.0f};
};

struct Shot {
  Flight* flight = nullptr;
  Vector3 normal{0.0f};  // the face it comes at, pointing back toward the shooter
  Vector3 start{0.0f};
  Vector3 tipAtEnd{0.0f};
  float speed = 0.0f;
  float incidence = 0.0f;
};

}  // namespace

TEST(ArrowTunnelTest, NoArrowPassesThroughAThinTargetAtAnyAngleOrSpeedTheBowGives) {
  Range range;
  platform::Random rng(20261223);
  std::vector<Slot> slots;
  for (int i = 0; i < kGrid * kGrid; ++i) {
    Slot s;
    s.rod = i % 5 == 4;
    s.centre = Vector3(kSpacing * static_cast<float>(i % kGrid), 80.0f,
                       kSpacing * static_cast<float>(i / kGrid));
    s.target = range.world.CreateGameObject(s.rod ? "Rod" : "Board");
    s.target->transform().SetPosition(s.centre);
    if (s.rod) {
      auto* rod = s.target->AddComponent<platform::CapsuleCollider>();
      s.half = rng.Range(0.03f, 0.08f);
      rod->SetRadius(s.half);
      rod->SetHeight(1.0f);
      rod->SetDirection(1);
      s.reach = 0.3f;
    } else {
      s.half = rng.Range(0.005f, 0.05f);
      s.target->AddComponent<platform::BoxCollider>()->SetSize(Vector3(2.0f, 2.0f, s.half * 2));
      s.reach = 0.8f;
    }
    s.spy = s.target->AddComponent<SpyTarget>();
    slots.push_back(s);
  }

  int passed = 0, missed = 0, fired = 0;
  std::vector<Shot> shots(slots.size());
  while (fired < kShots) {
    for (size_t i = 0; i < slots.size() && fired < kShots; ++i, ++fired) {
      Slot& s = slots[i];
      s.spy->hits.clear();
      const platform::Quaternion turn =
          math::Euler(rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f));
      s.target->transform().SetRotation(turn);
      // Boards are struck on a face; rods from anywhere around their axis.
      const Vector3 axis = turn * Vector3(0, 1, 0);
      Vector3 normal = turn * Vector3(0, 0, 1);
      if (s.rod) normal = math::AngleAxis(rng.Range(0.0f, 360.0f), axis) * normal;
      const Vector3 across = math::SafeNormalize(glm::cross(normal, axis));
      const Vector3 aim =
          s.centre + axis * rng.Range(-s.reach, s.reach) +
          (s.rod ? Vector3(0.0f) : math::AngleAxis(90.0f, normal) * axis * rng.Range(-0.8f, 0.8f));
      // Up to 88 degrees off the face (rods: off the line to their axis, in the plane
      // across it, so that the aim point stays on the rod).
      Shot& shot = shots[i];
      shot.incidence = rng.Range(0.0f, 88.0f);
      const Vector3 side = s.rod ? axis : across;
      const Vector3 toward = math::AngleAxis(rng.Range(0.0f, 360.0f), normal) * side;
      const Vector3 tangent = math::SafeNormalize(toward - normal * glm::dot(toward, normal));
      const float rad = glm::radians(shot.incidence);
      const Vector3 back = normal * std::cos(rad) + tangent * std::sin(rad);
      shot.speed = rng.Range(2.0f, content::kFastestArrowSpeed);
      const float distance = std::max(0.15f, shot.speed * rng.Range(0.01f, 0.9f));
      shot.normal = normal;
      shot.start = aim + back * distance;
      shot.flight = range.Shoot(content::CommonArrowPrefab(), shot.start, aim);
      ASSERT_NE(shot.flight, nullptr);
      shot.flight->arrow->GetComponent<platform::RigidBody>()->SetVelocity(-back * shot.speed);
      Shot* watched = &shot;
      shot.flight->arrow->OnEndFly.Subscribe([watched](bool, bool) {
        watched->tipAtEnd = watched->flight->arrow->transform().position();
      });
    }
    range.RunUntil(1.5f, [&] {
      for (const Shot& shot : shots)
        if (shot.flight && shot.flight->ends == 0) return false;
      return true;
    });
    for (size_t i = 0; i < slots.size(); ++i) {
      Shot& shot = shots[i];
      if (!shot.flight) continue;
      const Slot& s = slots[i];
      // Beyond the far side of the target along the face it came at.
      const float depth = glm::dot(shot.tipAtEnd - s.centre, shot.normal);
      const bool through = shot.flight->ends == 0 || depth < -s.half - 0.02f;
      const bool hit = s.spy->hits.size() == 1 && s.spy->hits[0].byArrow;
      if (through) ++passed;
      if (!hit) ++missed;
      if ((through || !hit) && passed + missed < 6) {
        ADD_FAILURE() << (s.rod ? "rod" : "board") << " half " << s.half << " speed " << shot.speed
                      << " incidence " << shot.incidence << " start (" << shot.start.x - s.centre.x
                      << ", " << shot.start.y - s.centre.y << ", " << shot.start.z - s.centre.z
                      << ") depth " << depth << " hits " << s.spy->hits.size() << " ended "
                      << shot.flight->ends;
      }
      shot.flight = nullptr;
    }
    range.flights.clear();
    range.world.Frame(kFrame);
  }
  EXPECT_EQ(passed, 0) << "arrows out of " << kShots << " came out on the far side";
  EXPECT_EQ(missed, 0) << "arrows out of " << kShots << " did not strike their target once";
}
