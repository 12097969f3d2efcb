/*
 * Holds the state that the death, hit and freeze effects of a body share. A template hands over
 * the parts and looks, Awake turns them into materials and renderer lists, and a derived body
 * raises the freeze and burn flags and decides when parts are lost. Virtual methods let it add its
 * own reactions to those steps.
 */
#pragma once
// What every enemy body shares: the six parts, the burst of a lost part, the death show
// (every part bursts), the hit flash and the icy look.

#include <vector>

#include "game/enemies/body_part.h"
#include "game/enemies/ragdoll.h"
#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {
class Renderer;
class SkinnedMeshRenderer;
}  // namespace platform

class EnemyBodyBase : public platform::Component {
 public:
  // The body's scene points and looks, set by its template before creation.
  struct SceneReferences {
    BodyPart leftLeg, rightLeg, leftHand, rightHand, body, head;
    Ragdoll* ragdoll = nullptr;
    platform::MaterialPtr freezeMaterial;
    std::vector<platform::SkinnedMeshRenderer*> playerModel;
    float particleScale = 1.0f;
  };
  void SetBodyReferences(const SceneReferences& refs);

  const BodyPart& LeftLeg() const { return _leftLeg; }
  const BodyPart& RightLeg() const { return _rightLeg; }
  const BodyPart& LeftHand() const { return _leftHand; }
  const BodyPart& RightHand() const { return _rightHand; }
  const BodyPart& Body() const { return _body; }
  const BodyPart& Head() const { return _head; }
  ::Ragdoll* Ragdoll() const { return _ragdoll.get(); }
  bool FreezeActive() const { return _freeze; }
  bool BurnActive() const { return _burn; }
  const platform::MaterialPtr& CurrentMaterial() const { return _material; }
  const platform::MaterialPtr& FreezeMaterial() const { return _freezeMaterial; }
  const platform::MaterialPtr& NormalMaterial() const { return _normalMaterial; }
  const platform::MaterialPtr& HitMaterial() const { return _hitMaterial; }

  // Also called by DeadDemonstration for each hand, so an override takes part in the death show.
  virtual void LoseWeaponInHand(const BodyPart& hand);
  // The death show: weapons drop and every part bursts.
  virtual void DeadDemonstration();
  // ShowHit calls DoAtHit before the flash colour goes on, and its routine calls DoAfterHit just
  // before the look is restored.
  virtual void DoAtHit() {}
  virtual void DoAfterHit() {}

  void DestroyBodyPart(const BodyPart& bodyPart);
  void ShowHit();

 protected:
  void Awake() override;
  platform::Routine ShowHitContinue(bool died);
  void ShowMaterial(const std::vector<platform::Ref<platform::Renderer>>& renderers,
                    const platform::MaterialPtr& material);
  std::vector<platform::Ref<platform::Renderer>> PlayerModelRenderers() const;

  BodyPart _leftLeg, _rightLeg, _leftHand, _rightHand, _body, _head;
  platform::Ref<::Ragdoll> _ragdoll;
  float _particleScale = 1.0f;
  platform::MaterialPtr _freezeMaterial;
  platform::MaterialPtr _normalMaterial;
  platform::MaterialPtr _hitMaterial;
  // The look used for burst particles. It starts as the normal material and the hit flash leaves
  // it alone.
  platform::MaterialPtr _material;
  // One renderer for each part that has one, painted when frozen. The hit flash paints
  // _playerModel instead.
  std::vector<platform::Ref<platform::Renderer>> _renderers;
  // Read when a hit flash ends, to choose between the icy and the normal look.
  bool _freeze = false;
  bool _burn = false;
  platform::RoutineHandle _freezeCor;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> _playerModel;
  platform::Color _hitColor = platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
  float hitColorTime = 0.1f;
};
