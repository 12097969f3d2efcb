#pragma once
// The solid and navigation side of a ground piece: a box collider, and a navigation-mesh
// source that is ground when walkable and only blocks otherwise.

#include "platform/math/math.h"

namespace platform {
class GameObject;
}

namespace content {

void AddGroundBody(platform::GameObject& piece, const platform::Vector3& size, bool walkable);

}  // namespace content
