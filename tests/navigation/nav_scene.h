#pragma once
// Small navigation scenes for the tests: boxes of ground, obstacles and agents.

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/world.h"

namespace nav_test {

using namespace platform;

// A walkable slab whose top face is at `top`, centred on (x, z).
inline NavMeshSource* Ground(World& w, float x, float z, float sizeX, float sizeZ,
                             float top = 0.0f) {
  GameObject* go = w.CreateGameObject("Ground");
  go->transform().SetPosition(Vector3(x, top - 0.5f, z));
  return go->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(sizeX, 1.0f, sizeZ));
}

// A non-walkable box standing on the ground at y = 0.
inline NavMeshSource* Obstacle(World& w, float x, float z, float sizeX, float sizeZ,
                               float height = 2.0f) {
  GameObject* go = w.CreateGameObject("Obstacle");
  go->transform().SetPosition(Vector3(x, height * 0.5f, z));
  return go->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(sizeX, height, sizeZ),
                                         false);
}

inline NavMeshAgent* Agent(World& w, const Vector3& at, const char* name = "Agent") {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(at);
  return go->AddComponent<NavMeshAgent>();
}

// Horizontal distance (the mesh lies up to a cell height above the geometry).
inline float FlatDistance(const Vector3& a, const Vector3& b) {
  return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

// Runs frames until `done` holds or `maxFrames` ran; returns the frames run.
template <class Fn>
int RunUntil(World& w, int maxFrames, Fn&& done) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return i;
    w.Frame(1.0f / 60.0f);
  }
  return maxFrames;
}

}  // namespace nav_test
