#pragma once
// Marks where the archer stands to fight a wave: its position is where the walk ends, and
// its downward axis is the direction the archer faces there.

#include "platform/scene/component.h"

class WavePoint : public platform::Component {};
