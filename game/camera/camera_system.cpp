#include "game/camera/camera_system.h"

// Interim: the aiming cycle is being built; these keep the seam linkable.
void CameraSystem::StartAim(platform::GameObject* /*button*/) {}
void CameraSystem::StopAim() {}
void CameraSystem::Shake() {}
