#pragma once
// Settings of the navmesh build: the agent the mesh is made for and the voxel grid it is
// rasterised on, plus the area numbers the game uses.

namespace platform {

// Area types of navmesh polygons and links (0..62).
namespace nav_area {
inline constexpr int kWalkable = 0;
inline constexpr int kJump = 2;
inline constexpr int kWallRunLeft = 3;
inline constexpr int kWallRunRight = 4;
inline constexpr int kMaxArea = 62;
}  // namespace nav_area

struct NavMeshBuildSettings {
  // The agent the mesh is carved for.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  // Highest step the agent climbs without a link.
  float agentMaxClimb = 0.4f;
  // Steepest walkable slope, degrees.
  float agentMaxSlope = 45.0f;

  // Voxel grid: horizontal cell size and vertical cell height.
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Islands smaller than this (square units) are dropped; regions smaller than the merge
  // area are merged into their neighbours.
  float minRegionArea = 2.0f;
  float mergeRegionArea = 8.0f;
  // Outline simplification and detail mesh sampling.
  float maxEdgeLength = 12.0f;
  float maxEdgeError = 1.3f;
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
  // A level needing more grid cells than this is built with coarser cells (logged).
  int maxGridCells = 2048 * 2048;
};

}  // namespace platform
