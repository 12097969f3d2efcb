#pragma once
// The player's archer: the Player and PlayerShoot components on the root, a body that
// turns toward the aim, the visible model with its animator, the bow, the point enemy
// shots fly to when they hit and the points they fly to when they miss.
//
//   Archer (NavMeshPlayer, PlayerShoot, NavMeshAgent, AgentLinkMover; tag "Player")
//     Body
//       Model (SkinnedMeshRenderer, Animator)
//       Bow (MeshRenderer)
//     HitPoint
//     MissPoints
//       MissPoint 0 .. 3

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/scene/prefab.h"

namespace content {

// The archer's walking speed between wave points.
inline constexpr float kArcherWalkSpeed = 4.0f;

const platform::Prefab& ArcherPrefab();
// The archer's animator controller: states and the parameters other parts drive
// ("Win", "Lose", "Jump", "EndFall", "Shoot", "ShootPrepare", "Walk", "ShootState").
std::shared_ptr<const platform::AnimatorController> ArcherAnimatorController();

}  // namespace content
