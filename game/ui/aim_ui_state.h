/*
 * Names three mutually exclusive states with fixed values, 0 to 2.
 */
#pragma once

enum class AimUIState { Ready = 0, Active = 1, FullOff = 2 };
