#pragma once
// A reference to a scene by its path; converts to the path string.

#include <string>

class SceneReference {
 public:
  SceneReference() = default;
  explicit SceneReference(std::string scenePath) : scenePath(std::move(scenePath)) {}
  operator const std::string&() const { return scenePath; }  // NOLINT(google-explicit-constructor)
  const std::string& path() const { return scenePath; }

 private:
  std::string scenePath;
};
