#pragma once
// How the navigation mesh is rasterised: the agent's size and abilities and the voxel
// resolution. Distances in scene units, the slope in degrees.

namespace platform {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  // Highest step the agent walks up without a link.
  float agentClimb = 0.4f;
  // Steepest walkable slope.
  float agentSlope = 45.0f;
  // Voxel size across and up; smaller is more precise and slower to build.
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Islands smaller than this many square units are dropped.
  float minRegionArea = 1.0f;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
};

}  // namespace platform
