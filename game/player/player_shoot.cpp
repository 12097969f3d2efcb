#include "game/player/player_shoot.h"

void PlayerShoot::HideWeapon() {
  if (platform::GameObject* bow = _bow.get()) bow->SetActive(false);
}
