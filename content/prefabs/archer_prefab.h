#pragma once
// The player's archer: the Player and PlayerShoot components on the root, a body that
// turns toward the aim (PlayerShoot lifts it to the camera pivot and puts the model under
// it), the figure with its animator and pose, the bow with its own animator and string,
// the point enemy shots fly to when they hit and the points they fly to when they miss.
//
//   Archer (NavMeshPlayer, PlayerShoot, NavMeshAgent, AgentLinkMover; tag "Player")
//     Body
//     Model (Animator, PlayerAnimationCallback, ArcherPose)   moved under Body at creation
//       Torso / TorsoMesh, Head, Hood, Quiver, ShoulderL|R / ElbowL|R / HandL|R
//         HandL / Grip / Bow (Animator, BowAnimationCallback, BowPose)
//           Riser, limbs, strings, Nock / BulletSpawn         nocked arrows are made here
//       LegL, LegR
//     HitPoint
//     MissPoints
//       MissPoint 0 .. 3

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/scene/prefab.h"

namespace content {

// The archer's walking speed between wave points.
inline constexpr float kArcherWalkSpeed = 4.0f;

// The archer with the ordinary arrow of arrow_prefabs.h.
const platform::Prefab& ArcherPrefab();
// The archer with `arrow` as its ordinary arrow.
platform::Prefab ArcherPrefab(const platform::Prefab& arrow);
// The archer's animator controller: idle, walk, the draw ("Pull", whose clip calls
// StartPulling), "Hold", the release ("Shot", whose clip calls Shoot), jump, win and lose,
// driven by "Win", "Lose", "Jump", "EndFall", "Shoot", "ShootPrepare", "Walk", "ShootState".
std::shared_ptr<const platform::AnimatorController> ArcherAnimatorController();
// The bow's: "Rest", "Pull" on the trigger "Pulling" (its clip calls MaxTension at full
// draw), then "Release" back to rest.
std::shared_ptr<const platform::AnimatorController> BowAnimatorController();

// Seconds of the draw and of the bow's pull.
inline constexpr float kArcherPullClipLength = 0.4f;
inline constexpr float kBowPullClipLength = 0.45f;

}  // namespace content
