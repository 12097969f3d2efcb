#pragma once
// A template: a named builder that makes a fresh object tree with its configured fields.
// World::Instantiate runs the builder, places the result and then runs the creation steps
// (Awake, OnEnable) of every active component of the new tree, parents before children.

#include <functional>
#include <string>

namespace platform {

class GameObject;
class World;

struct Prefab {
  std::string name;
  // Builds the tree and returns its root (made with World::CreateGameObject). Components
  // added while building are not awoken until the whole tree is ready.
  std::function<GameObject*(World&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
