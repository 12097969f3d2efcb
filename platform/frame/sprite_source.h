#pragma once
// Where the scene collector looks sprites up: a front end's loaded textures.

#include <string>

#include "platform/frame/sprite_look.h"

namespace platform {

class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  virtual SpriteLook Find(const std::string& name) = 0;
};

}  // namespace platform
