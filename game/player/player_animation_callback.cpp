/*
 * Maps a clip event's name to its method and returns false for unknown names.
 */
#include "game/player/player_animation_callback.h"

bool PlayerAnimationCallback::ReceiveMessage(std::string_view operation) {
  if (operation == "Shoot") {
    Shoot();
    return true;
  }
  if (operation == "StartPulling") {
    StartPulling();
    return true;
  }
  return false;
}
