/*
 * Builds the giant by running the ordinary enemy builder with boss component types swapped in,
 * then dressing the result. The whole figure is enlarged through its root, and the shield,
 * shoulder plates, greaves and helmet trim are hung on the limbs, which are looked up by name.
 * Control runs straight down: base enemy, scale, shield, decoration. The last step hands the
 * shield's and helmet's rigid bodies to the BossBody that the enemy builder attached.
 */
#include "content/prefabs/boss_prefab_kit.h"

#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/prefab_kit.h"
#include "game/bosses/boss_armor.h"
#include "game/bosses/boss_big_enemy.h"
#include "game/bosses/boss_body.h"
#include "game/enemies/enemy.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace content::boss_kit {

namespace math = platform::math;
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::PrimitiveShape;
using platform::Quaternion;
using platform::Renderer;
using platform::Vector3;
using platform::World;

namespace {

constexpr float kGiantScale = 1.8f;
const Vector3 kShieldAt(-0.1f, -0.05f, 0.2f);
const Vector3 kShieldSize(0.56f, 1.0f, 0.08f);
constexpr float kShieldMass = 6.0f;

}  // namespace

GameObject* BuildGiant(World& world, const BossSetup& setup) {
  EnemySetup enemy;
  enemy.kind = EnemyKind::Gunman;
  enemy.outfit = ArmorSetType::HeavyArmor;
  enemy.reloadTime = setup.reloadTime;
  enemy.hitChance = setup.hitChance;
  enemy.maxMissCount = setup.maxMissCount;
  EnemyClasses classes;
  // These factories tell the shared builder which component to attach in each role. The body
  // factory matters again at the end, where BossBody is fetched from the root and used directly.
  classes.enemy = [](GameObject& root) -> Enemy* { return root.AddComponent<BossBigEnemy>(); };
  classes.body = [](GameObject& root) -> EnemyBody* { return root.AddComponent<BossBody>(); };
  classes.armor = [](GameObject& piece) -> Armor* { return piece.AddComponent<BossArmor>(); };
  classes.cloth = kit::Paint("GiantLeather", Color(0.24f, 0.17f, 0.12f));
  classes.metal = kit::Paint("GiantPlate", Color(0.42f, 0.44f, 0.5f));
  GameObject* root = BuildEnemyOf(world, enemy, classes);
  root->SetName("BossGiant");
  root->transform().SetLocalScale(Vector3(kGiantScale));

  const MaterialPtr& plate = classes.metal;
  const MaterialPtr trim = kit::Paint("GiantTrim", Color(0.62f, 0.5f, 0.2f));
  // The limbs are found by the names the enemy builder gives them. Both arms and both legs must
  // exist, because their objects are used below without a test; only the helmet is treated as
  // optional.
  platform::Transform* armL = root->transform().Find("ArmL");
  platform::Transform* armR = root->transform().Find("ArmR");
  platform::Transform* legL = root->transform().Find("LegL");
  platform::Transform* legR = root->transform().Find("LegR");

  // The tower shield on the left arm: worn gear like the helmet.
  GameObject* shield = world.CreateGameObject("Shield", armL);
  shield->transform().SetLocalPosition(kShieldAt);
  shield->SetLayer(kEnemyGearLayer);
  auto* shieldBody = shield->AddComponent<platform::RigidBody>();
  shieldBody->SetMass(kShieldMass);
  shield->AddComponent<platform::BoxCollider>()->SetSize(kShieldSize);
  // Kinematic and without gravity, the shield rides on the arm instead of dropping off it. Its
  // mass only starts to count once the body is made dynamic.
  shieldBody->SetKinematic(true);
  shieldBody->SetUseGravity(false);
  shield->AddComponent<platform::MeshRenderer>(kBox, kShieldSize, plate);
  shield->AddComponent<BossArmor>();
  // Both trims stand proud of the plate, whose front face is at z 0.04 (half of 0.08). The rim is
  // centred at y 0.47 and is 0.06 tall, so its top meets the shield's edge at 0.5.
  Mesh(world, *shield, "Boss", kSphere, Vector3(0, 0.05f, 0.05f), Vector3(0.2f, 0.2f, 0.06f), trim);
  Mesh(world, *shield, "Rim", kBox, Vector3(0, 0.47f, 0.045f), Vector3(0.58f, 0.06f, 0.02f), trim);

  // Plate over the shoulders and shins (looks only).
  for (platform::Transform* arm : {armL, armR})
    Mesh(world, arm->gameObject(), "Pauldron", kSphere, Vector3(0, 0.28f, 0),
         Vector3(0.26f, 0.18f, 0.26f), plate);
  for (platform::Transform* leg : {legL, legR})
    Mesh(world, leg->gameObject(), "Greave", kBox, Vector3(0, -0.12f, 0.03f),
         Vector3(0.2f, 0.45f, 0.16f), plate);
  if (platform::Transform* helmet = root->transform().Find("Helmet")) {
    Mesh(world, helmet->gameObject(), "Crest", kBox, Vector3(0, 0.12f, -0.02f),
         Vector3(0.04f, 0.1f, 0.3f), trim);
    Mesh(world, helmet->gameObject(), "Visor", kBox, Vector3(0, -0.02f, 0.16f),
         Vector3(0.26f, 0.05f, 0.03f), kit::Paint("Slit", Color(0.05f, 0.05f, 0.06f)));
  }

  // Stays null when the figure has no helmet or the helmet has no rigid body, and SetPieces is
  // then given that null.
  platform::RigidBody* helmetBody = nullptr;
  if (platform::Transform* helmet = root->transform().Find("Helmet"))
    helmetBody = helmet->gameObject().GetComponent<platform::RigidBody>();
  root->GetComponent<BossBody>()->SetPieces(shieldBody, helmetBody);
  return root;
}

}  // namespace content::boss_kit
