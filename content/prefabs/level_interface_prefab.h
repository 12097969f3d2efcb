#pragma once
// The interface of a level scene: the HUD (level number, wave progress, health, settings
// button and panel with the vibration switch, aim button and aim mark), the screen
// presenter with the two result screens, and the fader over everything of the level.

#include "platform/scene/prefab.h"

namespace content {

// Centre of the HUD's aim button on the 1080 x 1920 reference screen.
inline constexpr float kHudAimButtonX = 540.0f;
inline constexpr float kHudAimButtonY = 360.0f;

// The colour the first level of a run fades in from.
inline constexpr float kStartFadeColor[4] = {0.05f, 0.06f, 0.1f, 1.0f};

const platform::Prefab& LevelInterfacePrefab();

}  // namespace content
