#pragma once
// The result screens a level puts up at its end: the win screen (headline, star, level
// number, CONTINUE) and the lose screen (headline, broken heart, level number, TRY AGAIN).

#include "platform/scene/prefab.h"

namespace content {

const platform::Prefab& WinScreenPrefab();
const platform::Prefab& LoseScreenPrefab();

}  // namespace content
