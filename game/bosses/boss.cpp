/*
 * Makes a boss flash when hit by swapping the shared material of its model's renderers. SetLook
 * stores the renderers and Awake builds the normal and the tinted material from them, so SetLook
 * has to come first. ShowHit then puts the tinted one on and starts a routine that restores the
 * normal one after hitColorTime.
 */
#include "game/bosses/boss.h"

#include "platform/render/renderer.h"

void Boss::SetLook(platform::MaterialPtr baseMaterial, std::vector<platform::Renderer*> model) {
  baseMat = std::move(baseMaterial);
  _playerModel.clear();
  for (platform::Renderer* r : model)
    _playerModel.emplace_back(r);
}

void Boss::Awake() {
  platform::Renderer* first = _playerModel.empty() ? nullptr : _playerModel.front().get();
  normalMat = first && first->sharedMaterial() ? first->sharedMaterial()
                                               : std::make_shared<platform::Material>();
  // A boss configured without a flash material still flashes.
  const platform::MaterialPtr& from = baseMat ? baseMat : normalMat;
  // A copy, so that renaming and tinting it leaves the source material as it was.
  hitMat = std::make_shared<platform::Material>(*from);
  hitMat->SetName(from->name() + " (hit)");
  hitMat->SetColor(_hitColor);
}

void Boss::ShowMaterial(const platform::MaterialPtr& material) {
  for (const auto& r : _playerModel) {
    if (platform::Renderer* renderer = r.get()) renderer->SetSharedMaterial(material);
  }
}

void Boss::ShowHit() {
  // Before its creation step the boss has no looks to swap.
  if (!hitMat || !normalMat) return;
  ShowMaterial(hitMat);
  StartRoutine(ShowHitContinue());
}

platform::Routine Boss::ShowHitContinue() {
  co_await platform::WaitForSeconds(hitColorTime);
  ShowMaterial(normalMat);
}
