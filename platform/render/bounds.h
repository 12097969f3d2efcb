#pragma once
// Bounds live with the math types; renderers and physics share the one type.
#include "platform/math/bounds.h"
