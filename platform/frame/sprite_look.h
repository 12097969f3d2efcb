#pragma once
// How an interface sprite is drawn: a texture of the front end's (0 for none) or a shape
// chosen from the sprite's name (round for "circle"/"dot"/"knob", rounded corners for the
// rest), so an interface without art still looks finished.

#include <string>

namespace platform {

struct SpriteLook {
  unsigned texture = 0;
  bool round = false;
  float cornerRadius = 0.0f;  // reference pixels

  static SpriteLook ForName(const std::string& name);
};

}  // namespace platform
