/*
 * Requests the start-up scene by its build index when the component starts.
 */
#include "game/core/loader.h"

void Loader::Start() {
  world().LoadScene(kStartupSceneIndex);
}
