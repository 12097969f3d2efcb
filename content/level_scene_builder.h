#pragma once
// Builds a level scene from a checked level file: the ground (drawn, solid, and walkable
// or blocking for the navigation mesh built when the scene has loaded) and its links, the
// level's managers (game loop, pools, wave controller), the waves with their wave points,
// enemies, patrol paths and props, and the archer at its start.
//
//   Level (LevelInfo)
//   Ground / Box 0, Ramp 1, Wall 2, ...
//   Links / Link 0 ...                       (NavMeshLink, world space)
//   GameLoop (GameLoop)
//   Pools (PoolManager, PoolPresenter, FxPresenter)
//   WaveController (WaveController)
//     Wave 0 (AggressorWave)
//       WavePoint (WavePoint)
//       Patrol 1 / Point 0 ...               (PatrolPath, Point)
//       EnemyGunman, EnemyArcher ...         (enemy templates)
//   Archer (archer template)
//
// The camera rig of the file (LevelFile::camera) is placed by the camera's own builder.

#include "content/level_file.h"
#include "platform/scene/world.h"

namespace content {

void BuildLevelScene(platform::World& world, const LevelFile& level);
// Only what the navigation mesh is made of: the ground and the links.
void BuildLevelGeometry(platform::World& world, const LevelFile& level);
// Replaces the layout of the running level scene (ground, links, sky and sun) by the
// file's, leaving the archer, the camera, the waves and their enemies and props as they
// are; the navigation mesh is rebuilt from the new ground at the next frame. Call it
// between frames.
void RebuildLevelLayout(platform::World& world, const LevelFile& level);
// Makes the waves ahead of the archer again from the file: every wave after the one it
// walks to or fights that has not started, has no fight started by a hurt enemy or a touched
// prop, and holds no boss (the boss bar follows the one built with the level). Returns how
// many were made again, or -1 when the file has another number of waves than the running
// level (then none is). Call it between frames.
int RebuildWavesAhead(platform::World& world, const LevelFile& level);

}  // namespace content
