#pragma once
// How far a wave has come: waiting for the archer, being fought, or behind the archer.

enum class WaveState { NotStarted = 0, Current = 1, Passed = 2 };
