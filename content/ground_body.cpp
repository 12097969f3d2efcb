/*
 * Gives a ground piece its collider and navigation box from one size, so physics and path-finding
 * agree on its extent.
 */
#include "content/ground_body.h"

#include "platform/navigation/nav_mesh_source.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"

namespace content {

void AddGroundBody(platform::GameObject& piece, const platform::Vector3& size, bool walkable) {
  piece.AddComponent<platform::BoxCollider>()->SetSize(size);
  piece.AddComponent<platform::NavMeshSource>(platform::NavMeshSourceShape::Box, size, walkable);
}

}  // namespace content
