/*
 * Holds compile-time constants grouped in structs that serve as named scopes, so using them needs
 * no object and no separate source file.
 */
#pragma once
// Fixed names and numbers shared across the game.

namespace Vantorel::Utils {

struct Constants {
  struct PlayerPrefsKeyNames {
    static constexpr const char* PLAYER_LEVEL = "Level";
    static constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
    static constexpr const char* ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
  };
  // Not the LayersIds further down: this one is reached through Constants and holds a single
  // number of its own.
  struct LayersIds {
    static constexpr int NAME_OBJECT_ID = 8;
  };
};

struct Enums {
  enum class Axis { X = 0, Y = 1, Z = 2 };
};

// Layer names.
struct Layers {
  static constexpr const char* Default = "Default";
  static constexpr const char* TransparentFX = "TransparentFX";
  // The text has a space that the constant's name lacks; a lookup by name must use the text.
  static constexpr const char* IgnoreRaycast = "Ignore Raycast";
  static constexpr const char* Water = "Water";
  static constexpr const char* UI = "UI";
};

// Layer numbers (Water and UI are 3 and 4).
struct LayersIds {
  // The numbers run in the order of the names in Layers, so a change to one list needs the same
  // change in the other.
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 3;
  static constexpr int UI = 4;
};

struct Tags {
  static constexpr const char* Untagged = "Untagged";
  static constexpr const char* Respawn = "Respawn";
  static constexpr const char* Finish = "Finish";
  static constexpr const char* EditorOnly = "EditorOnly";
  static constexpr const char* MainCamera = "MainCamera";
  static constexpr const char* Player = "Player";
  static constexpr const char* GameController = "GameController";
};

}  // namespace Vantorel::Utils
