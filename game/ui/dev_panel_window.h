#pragma once
// The developer panel's window.

#include "game/ui/canvas_group_based.h"

class DevPanelWindow : public CanvasGroupBased {};
