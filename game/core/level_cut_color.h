#pragma once
// A level's cut colour (kept with the level data; nothing reads it yet).

#include "platform/math/math.h"

struct LevelCutColor {
  platform::Vector4 cutColor{1.0f};
  const platform::Vector4& Color() const { return cutColor; }
};
