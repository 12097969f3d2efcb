/*
 * Prepares the looks of an enemy body and carries out its visible losses. Awake derives the
 * normal, hit and frozen materials and gathers the renderers of the six parts, so the references
 * must be set before it runs. DestroyBodyPart then bursts one part at a time, and
 * DeadDemonstration drops both weapons and applies it to all six. ShowHit swaps materials for a
 * moment and leaves the way back to a routine.
 */
#include "game/enemies/enemy_body_base.h"

#include "game/enemies/armor.h"
#include "game/enemies/ragdoll.h"
#include "game/enemies/weapon.h"
#include "game/pools/fx_presenter.h"
#include "game/services/my_vibration.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"

void EnemyBodyBase::SetBodyReferences(const SceneReferences& refs) {
  _leftLeg = refs.leftLeg;
  _rightLeg = refs.rightLeg;
  _leftHand = refs.leftHand;
  _rightHand = refs.rightHand;
  _body = refs.body;
  _head = refs.head;
  _ragdoll = refs.ragdoll;
  _freezeMaterial = refs.freezeMaterial;
  _particleScale = refs.particleScale;
  _playerModel.clear();
  for (platform::SkinnedMeshRenderer* r : refs.playerModel)
    _playerModel.emplace_back(r);
}

void EnemyBodyBase::Awake() {
  platform::GameObject* bodyVisual = _body.Visual.get();
  platform::Renderer* bodyRenderer =
      bodyVisual ? bodyVisual->GetComponent<platform::Renderer>() : nullptr;
  // The fallback is an empty material, so _normalMaterial is never null when it is copied below
  // for the hit look.
  _normalMaterial = bodyRenderer && bodyRenderer->sharedMaterial()
                        ? bodyRenderer->sharedMaterial()
                        : std::make_shared<platform::Material>();
  _material = _normalMaterial;
  _renderers.clear();
  for (const BodyPart* part : {&_leftLeg, &_rightLeg, &_leftHand, &_rightHand, &_body, &_head}) {
    if (platform::GameObject* visual = part->Visual.get()) {
      if (auto* r = visual->GetComponent<platform::Renderer>()) _renderers.emplace_back(r);
    }
  }
  // A copy, because colouring the original would tint everything else that shares it.
  _hitMaterial = std::make_shared<platform::Material>(*_normalMaterial);
  _hitMaterial->SetName(_normalMaterial->name() + " (hit)");
  _hitMaterial->SetColor(_hitColor);
  if (!_freezeMaterial) {
    // A body configured without an icy look still reads as frozen.
    _freezeMaterial = platform::Material::Create("Ice", platform::Color(0.65f, 0.85f, 1.0f, 1.0f));
  }
}

// Only the first collider's part is searched, so a weapon must hang below that one. A hand with no
// colliders, or whose first part is gone, drops nothing.
void EnemyBodyBase::LoseWeaponInHand(const BodyPart& hand) {
  if (hand.Colliders.empty()) return;
  Part* first = hand.Colliders.front().get();
  if (!first) return;
  if (Weapon* weapon = first->GetComponentInChildren<Weapon>()) weapon->LoseWeapon();
}

void EnemyBodyBase::DestroyBodyPart(const BodyPart& bodyPart) {
  platform::GameObject* visual = bodyPart.Visual.get();
  // A hidden visual means the part has already burst. This lets the death show go over all six
  // parts without bursting a lost leg again.
  if (!visual || !visual->activeInHierarchy()) return;
  FxPresenter* presenter = FxPresenter::Instance();
  platform::ParticleSystem* fx =
      presenter ? presenter->SpawnEnemyBodyPartFx(visual->transform().position(),
                                                  platform::math::Identity())
                : nullptr;
  if (fx) {
    platform::Transform& t = fx->transform();
    t.SetLocalScale(t.localScale() * _particleScale);
    fx->render.material = _material;
    fx->shape.type = platform::ParticleShapeType::SkinnedMeshSurface;
    fx->shape.skinnedMeshRenderer = visual->GetComponent<platform::SkinnedMeshRenderer>();
    fx->Play();
  }
  visual->SetActive(false);
  for (const auto& collider : bodyPart.Colliders) {
    Part* part = collider.get();
    if (!part) continue;
    // Armour worn on the part comes off as it bursts; hidden with the part, it would only
    // show again where the part was when the enemy's death drops it later.
    for (Armor* armour : part->GetComponentsInChildren<Armor>())
      armour->Fall();
    part->gameObject().SetActive(false);
  }
}

void EnemyBodyBase::DeadDemonstration() {
  // Weapons drop before the hands burst, because bursting switches off the objects they hang
  // under. The call is virtual, so a derived body's reaction to losing a weapon runs here too.
  LoseWeaponInHand(_leftHand);
  LoseWeaponInHand(_rightHand);
  for (const BodyPart* part : {&_leftHand, &_rightHand, &_leftLeg, &_rightLeg, &_body, &_head})
    DestroyBodyPart(*part);
  Vantorel::MyVibration::Haptic(Vantorel::MyHapticTypes::Selection);
}

// Builds a new list because a vector of skinned renderer references does not convert to the vector
// of plain ones that ShowMaterial takes.
std::vector<platform::Ref<platform::Renderer>> EnemyBodyBase::PlayerModelRenderers() const {
  std::vector<platform::Ref<platform::Renderer>> out;
  for (const auto& r : _playerModel)
    out.emplace_back(r.get());
  return out;
}

void EnemyBodyBase::ShowMaterial(const std::vector<platform::Ref<platform::Renderer>>& renderers,
                                 const platform::MaterialPtr& material) {
  for (const auto& r : renderers) {
    if (platform::Renderer* renderer = r.get()) renderer->SetSharedMaterial(material);
  }
}

void EnemyBodyBase::ShowHit() {
  DoAtHit();
  ShowMaterial(PlayerModelRenderers(), _hitMaterial);
  StartRoutine(ShowHitContinue(false));
}

platform::Routine EnemyBodyBase::ShowHitContinue(bool /*died*/) {
  co_await platform::WaitForSeconds(hitColorTime);
  DoAfterHit();
  // Checked after the wait, not when the hit lands, so an enemy frozen during the 0.1 second flash
  // returns to ice and not to its normal look.
  if (_freeze)
    ShowMaterial(_renderers, _freezeMaterial);
  else
    ShowMaterial(PlayerModelRenderers(), _normalMaterial);
}
