#pragma once
// The template sample level: a green block to press for a win and a red one for a loss.

#include "platform/scene/prefab.h"

namespace content {

const platform::Prefab& SampleLevelPrefab();

}  // namespace content
