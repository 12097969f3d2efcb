// Dropped gear is a loose body like any other: it starts falling the moment it comes off,
// and comes to rest lying on the ground (a bow on its side, never on its end; a helmet
// on the floor, never hanging where the head was).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/enemies/armor.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/weapon.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "tests/game/enemies/enemy_scene.h"

using namespace enemy_test;
namespace math = platform::math;

namespace {

enum class Drop { HandHit, BodyHit, ArmourHit, HeadHit, LegHit };

struct Case {
  const char* name;
  content::EnemyKind kind;
  ArmorSetType outfit;
  Drop drop;
  bool armour;  // follow the helmet rather than the weapon
};

void Hit(const BodyPart& part) {
  static_cast<EnemyPart*>(part.Colliders.front().get())->GetDamage(1, true);
}

// Height of the piece's longest axis above the ground plane's direction: 0 lying, 1 on end.
float Upright(const platform::Transform& t, const Vector3& size) {
  Vector3 axis = t.right();
  float longest = size.x;
  if (size.y > longest) {
    axis = t.up();
    longest = size.y;
  }
  if (size.z > longest) axis = t.forward();
  return std::abs(axis.y);
}

}  // namespace

TEST(DroppedGear, FallsAtOnceAndComesToRestLyingOnTheGround) {
  const Case cases[] = {
      {"bow off the hand", content::EnemyKind::Archer, ArmorSetType::WithoutArmor, Drop::HandHit,
       false},
      {"gun off the hand", content::EnemyKind::Gunman, ArmorSetType::WithoutArmor, Drop::HandHit,
       false},
      {"bow at the death show", content::EnemyKind::Archer, ArmorSetType::WithoutArmor,
       Drop::BodyHit, false},
      {"helmet shot off", content::EnemyKind::Gunman, ArmorSetType::LightArmor, Drop::ArmourHit,
       true},
      {"helmet at the death show", content::EnemyKind::Archer, ArmorSetType::LightArmor,
       Drop::BodyHit, true},
      {"helmet of a burst head", content::EnemyKind::Gunman, ArmorSetType::LightArmor,
       Drop::HeadHit, true},
      {"helmet after a ragdoll fall", content::EnemyKind::Gunman, ArmorSetType::LightArmor,
       Drop::LegHit, true},
      {"gun after a ragdoll fall", content::EnemyKind::Gunman, ArmorSetType::WithoutArmor,
       Drop::LegHit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placed p;
    p.position = Vector3(0, 0, 10);
    p.setup.kind = c.kind;
    p.setup.outfit = c.outfit;
    EnemyScene scene({p});
    ASSERT_TRUE(scene.loaded);
    Watch& w = scene.watches[0];
    scene.Run(0.5f);
    platform::GameObject* piece = &w.shoot->GetWeapon()->gameObject();
    if (c.armour) {
      for (const auto& armour : w.enemy->ArmorSet())
        if (armour->gameObject().name() == "Helmet") piece = &armour->gameObject();
    }
    auto* rb = piece->GetComponent<platform::RigidBody>();
    ASSERT_NE(rb, nullptr);
    const auto* box = piece->GetComponent<platform::BoxCollider>();
    const Vector3 size = box ? box->size() : Vector3(0.3f);
    const float startY = piece->transform().position().y;
    switch (c.drop) {
      case Drop::HandHit:
        Hit(w.body->RightHand());
        break;
      case Drop::BodyHit:
        Hit(w.body->Body());
        break;
      case Drop::ArmourHit:
        piece->GetComponent<Armor>()->GetDamage(1, true);
        break;
      case Drop::HeadHit:
        Hit(w.body->Head());
        break;
      case Drop::LegHit:
        Hit(w.body->LeftLeg());
        break;
    }
    // After a ragdoll fall the rest comes off with the death show, once the body settled.
    ASSERT_TRUE(scene.RunUntil(6.0f, [&] { return piece->transform().parent() == nullptr; }));
    EXPECT_TRUE(piece->activeInHierarchy()) << "it stays in view";
    const float droppedY = piece->transform().position().y;
    if (c.drop != Drop::LegHit) {
      EXPECT_NEAR(droppedY, startY, 0.05f) << "it comes off where it was";
    }
    scene.Run(0.15f);
    if (droppedY > 0.3f) {
      EXPECT_LT(piece->transform().position().y, droppedY - 0.05f) << "it falls at once";
    }

    // After a fall, what lies on the body lies there until the death show takes it away.
    if (c.drop == Drop::HeadHit || c.drop == Drop::LegHit) {
      ASSERT_TRUE(scene.RunUntil(6.0f, [&] { return !w.enemy->gameObject().activeSelf(); }));
    }
    // At rest: still for a quarter of a second (not just at the top of a bounce).
    float restedAt = -1.0f;
    int still = 0;
    for (int frame = 0; frame < 60 * 4 && restedAt < 0.0f; ++frame) {
      scene.world.Frame(kFrame);
      const bool slow =
          math::Magnitude(rb->velocity()) < 0.05f && math::Magnitude(rb->angularVelocity()) < 0.2f;
      still = slow ? still + 1 : 0;
      if (still >= 15) restedAt = static_cast<float>(frame) * kFrame;
    }
    EXPECT_GE(restedAt, 0.0f) << "it comes to rest within four seconds";
    const float halfLongest = 0.5f * std::max({size.x, size.y, size.z});
    EXPECT_LT(piece->transform().position().y, halfLongest + 0.02f)
        << "it lies on the floor, y " << piece->transform().position().y;
    EXPECT_LT(Upright(piece->transform(), size), 0.5f) << "lying, not standing on its end";
  }
}

TEST(DroppedGear, TheDeathShowsPiecesLandOnTheGroundUnderTheEnemyNotOnIt) {
  Placed p;
  p.position = Vector3(0, 0, 10);
  EnemyScene scene({p});
  ASSERT_TRUE(scene.loaded);
  scene.Run(0.3f);
  Hit(scene.watches[0].body->Body());
  std::vector<platform::ParticleSystem*> pieces;
  for (platform::ParticleSystem* ps : scene.world.FindObjectsOfType<platform::ParticleSystem>()) {
    if (ps->isPlaying() && ps->render.mode == platform::ParticleRenderMode::Chunk)
      pieces.push_back(ps);
  }
  ASSERT_EQ(pieces.size(), 6u) << "one burst per part";
  for (platform::ParticleSystem* ps : pieces) {
    EXPECT_TRUE(ps->collision.enabled);
    EXPECT_NEAR(ps->collision.floorY, 0.0f, 1e-3f) << "the ground, not a bone of the enemy";
  }
  scene.Run(1.5f);
  int lying = 0;
  for (platform::ParticleSystem* ps : pieces) {
    for (const platform::Particle& piece : ps->particles()) {
      EXPECT_GE(piece.position.y, 0.5f * piece.size - 1e-3f);
      lying += piece.resting ? 1 : 0;
    }
  }
  EXPECT_GT(lying, 0) << "pieces settle and lie a moment";
}
