/*
 * Switches the models and the smoke of a damaged vehicle, either at once or after a wait in a
 * routine that the vehicle has to start. A model or smoke that is not set is skipped.
 */
#include "game/bosses/vehicle_wreck.h"

#include "platform/routines/routine.h"

void VehicleWreck::Set(float timeBeforeSmoke, platform::ParticleSystem* smoke,
                       platform::GameObject* normalModel, platform::GameObject* destroyModel) {
  _timeBeforeSmoke = timeBeforeSmoke;
  _smoke = smoke;
  _normalModel = normalModel;
  _destroyModel = destroyModel;
}

void VehicleWreck::ChangeModel() {
  if (platform::GameObject* model = _normalModel.get()) model->SetActive(false);
  if (platform::GameObject* model = _destroyModel.get()) model->SetActive(true);
}

platform::Routine VehicleWreck::ChangeModelWait(float time) {
  co_await platform::WaitForSeconds(time);
  ChangeModel();
}

platform::Routine VehicleWreck::StartSmoke() {
  co_await platform::WaitForSeconds(_timeBeforeSmoke);
  if (platform::ParticleSystem* smoke = _smoke.get()) smoke->gameObject().SetActive(true);
}

void VehicleWreck::HideSmoke() {
  if (platform::ParticleSystem* smoke = _smoke.get()) smoke->gameObject().SetActive(false);
}

// Just closes the window: nothing here sets the flag, so the vehicle has to set it and start this
// routine with each counted hit, or it would stay invulnerable.
platform::Routine VehicleWreck::ReturnVulnerability() {
  co_await platform::WaitForSeconds(kInvulnerabilityTime);
  invulnerable = false;
}
