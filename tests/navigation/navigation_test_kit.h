#pragma once
// Level pieces for the navigation tests and benchmarks: walkable slabs, blocking boxes,
// ramps, links and agents.

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_link.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/scene/world.h"

namespace nav_kit {

using platform::GameObject;
using platform::Vector3;
using platform::World;

// A walkable slab whose top face is centred on `top`.
inline GameObject* Floor(World& w, const Vector3& top, const Vector3& size) {
  GameObject* go = w.CreateGameObject("Floor");
  go->transform().SetPosition(top - Vector3(0, size.y * 0.5f, 0));
  go->AddComponent<platform::NavMeshSource>()->SetBox(size);
  return go;
}

// A box that only blocks, standing on y = 0.
inline GameObject* Block(World& w, const Vector3& at, const Vector3& size) {
  GameObject* go = w.CreateGameObject("Block");
  go->transform().SetPosition(at + Vector3(0, size.y * 0.5f, 0));
  auto* src = go->AddComponent<platform::NavMeshSource>();
  src->SetBox(size);
  src->SetWalkable(false);
  return go;
}

// A slab tilted about X by `degrees` (rises toward +Z for positive angles).
inline GameObject* Ramp(World& w, const Vector3& centre, const Vector3& size, float degrees) {
  GameObject* go = w.CreateGameObject("Ramp");
  go->transform().SetPosition(centre);
  go->transform().SetEulerAngles({-degrees, 0, 0});
  go->AddComponent<platform::NavMeshSource>()->SetBox(size);
  return go;
}

inline platform::NavMeshLink* Link(World& w, const Vector3& from, const Vector3& to, int area,
                                   bool bidirectional = true) {
  GameObject* go = w.CreateGameObject("Link");
  auto* link = go->AddComponent<platform::NavMeshLink>();
  link->SetPoints(from, to);
  link->SetArea(area);
  link->SetBidirectional(bidirectional);
  return link;
}

inline platform::NavMeshAgent* Agent(World& w, const Vector3& at) {
  GameObject* go = w.CreateGameObject("Agent");
  go->transform().SetPosition(at);
  return go->AddComponent<platform::NavMeshAgent>();
}

}  // namespace nav_kit
