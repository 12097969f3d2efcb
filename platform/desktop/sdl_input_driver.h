#pragma once
// Turns SDL events into the engine's input state: touch fingers become touches in pixels
// (origin bottom-left) with phases and small stable ids, the left mouse button acts as
// one more finger, and keys are passed on by name. Events are collected as they arrive
// and applied at the start of the next frame.

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace platform::desktop {

class SdlInputDriver final : public InputDriver {
 public:
  // Switches off SDL's synthetic mouse-from-touch and touch-from-mouse events, so a
  // press never arrives twice. Call before SDL_Init.
  static void DisableSyntheticEvents();
  // Lower-case key name ("space", "f1", "a", "left shift").
  static std::string KeyName(SDL_Keycode key);

  // Mouse positions arrive in window units, the game sees drawable pixels.
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // The part of the drawable the game is shown in (pixels from the top-left); touches
  // are reported relative to it and it is the screen size the game sees. Defaults to the
  // whole drawable.
  void SetGameArea(int x, int y, int width, int height);
  // Takes the events it understands; returns true when the event was input.
  bool HandleEvent(const SDL_Event& event);
  // Ends every held touch, e.g. when the window loses focus.
  void CancelAll();
  void Poll(Input& input, int64_t frame) override;

  int heldFingers() const { return static_cast<int>(fingers_.size()); }

 private:
  struct Finger {
    int64_t source = 0;  // SDL finger id, or kMouseSource
    int id = 0;
  };
  struct Pending {
    int id = 0;
    Vector2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
  };
  struct KeyChange {
    std::string key;
    bool down = false;
  };
  static constexpr int64_t kMouseSource = INT64_MIN;

  const Finger* FindFinger(int64_t source) const;
  int AddFinger(int64_t source);
  void RemoveFinger(int64_t source);
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalized(float x, float y) const;
  Vector2 ToGame(float pixelX, float pixelY) const;
  int gameWidth() const { return areaWidth_ > 0 ? areaWidth_ : pixelWidth_; }
  int gameHeight() const { return areaHeight_ > 0 ? areaHeight_ : pixelHeight_; }
  void Queue(int id, Vector2 position, TouchPhase phase);

  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  int areaX_ = 0, areaY_ = 0, areaWidth_ = 0, areaHeight_ = 0;  // 0: the whole drawable
  std::vector<Finger> fingers_;
  std::vector<Pending> pending_;
  std::vector<KeyChange> keys_;
  std::vector<std::pair<int, bool>> buttons_;
  bool mouseMoved_ = false;
  Vector2 mouse_{0.0f};
};

}  // namespace platform::desktop
