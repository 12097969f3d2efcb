#pragma once
// What a level scene knows about the level file it was built from (for the interface and
// developer tools; the game's flow names levels by their scene).

#include <string>

#include "platform/scene/world.h"

namespace content {

class LevelInfo : public platform::Component {
 public:
  explicit LevelInfo(std::string displayName) : displayName_(std::move(displayName)) {}
  const std::string& displayName() const { return displayName_; }
  void SetDisplayName(std::string name) { displayName_ = std::move(name); }

 private:
  std::string displayName_;
};

}  // namespace content
