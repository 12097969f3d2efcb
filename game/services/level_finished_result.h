/*
 * Names how a level ended; a value outside the enum reads "lose".
 */
#pragma once

namespace Vantorel::Scripts::MyAnalytics {

enum class LevelFinishedResult { win = 0, lose = 1, manual_restart = 2 };

const char* LevelFinishedResultName(LevelFinishedResult result);

}  // namespace Vantorel::Scripts::MyAnalytics
