#pragma once
// A loaded scene: its name, path, build index and ordered root objects.

#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
 public:
  Scene(std::string name, std::string path, int buildIndex)
      : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // -1 for scenes loaded by path or name that are not in the build list.
  int buildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  std::string path_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
};

}  // namespace platform
