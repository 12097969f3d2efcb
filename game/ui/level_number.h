#pragma once
// The number of the level being played, as the run's level loader counts it (1 when no
// loader runs, as in a scene opened on its own).

int LoadedLevelNumber();
