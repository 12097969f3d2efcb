/*
 * Routes the "MaxTension" message to OnMaxTension and reports others as unhandled.
 */
#include "game/player/bow_animation_callback.h"

bool BowAnimationCallback::ReceiveMessage(std::string_view operation) {
  if (operation == "MaxTension") {
    MaxTension();
    return true;
  }
  return false;
}
