#pragma once
// Player statistics in the preference store; every write is saved at once.

class Statistics {
 public:
  static int PlayerLevel();
  static void SetPlayerLevel(int value);
  static int CurrentLevelNumber();
  static void SetCurrentLevelNumber(int value);
  static bool AllLevelsCompleted();
  static void SetAllLevelsCompleted(bool value);
};
