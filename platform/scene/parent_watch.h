#pragma once
// Told whenever an object is given another parent (not when an object is made under a
// parent, nor when it goes with its parent): systems that keep a copy of parts of the
// hierarchy follow the objects that moved instead of walking all of theirs.

namespace platform {

class GameObject;

class ParentWatch {
 public:
  virtual void OnParentChanged(GameObject& go) = 0;

 protected:
  ~ParentWatch() = default;
};

}  // namespace platform
