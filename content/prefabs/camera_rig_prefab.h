#pragma once
// The aiming camera rig: the CameraSystem on the root, the pivot the drag turns (`holder`,
// at the archer's eye: the first-person place), the third-person anchor behind the
// archer's shoulder, and the camera under the pivot. The lens is a child of the camera,
// so a hit shake jitters only what is seen, never the aim.
//
//   CameraRig (CameraSystem)
//     Holder                      the pivot; its position is the first-person place
//       ThirdView                 the third-person place
//       Camera                    moved between the two; the aim ray leaves along it
//         Lens (Camera, CameraShake; tag "MainCamera")

#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"

namespace content {

// Rig placement relative to the archer's feet: the pivot at its eyes.
inline const platform::Vector3 kEyeOffset{0.0f, 1.6f, 0.04f};
inline const platform::Vector3 kThirdViewOffset{0.85f, 0.85f, -3.4f};

const platform::Prefab& CameraRigPrefab();

// Gives an archer (made from ArcherPrefab) its aiming: the camera rig under it, wired to
// its bow, and (with `minimalAimButton`) a level canvas with an aim button bound to
// CameraSystem::StartAim. Level scenes leave that out: their HUD brings its own aim
// button and binds it. Call it while the scene is being built. Returns the rig's root.
platform::GameObject* AddAiming(platform::World& world, platform::GameObject& archer,
                                bool minimalAimButton = true);

}  // namespace content
