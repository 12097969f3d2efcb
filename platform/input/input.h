#pragma once
// Input state of the current frame: touches, mouse, keys and screen size. A driver fills
// it at the start of every frame (the desktop window, or a scripted driver headless).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};  // pixels, origin bottom-left, y up
  Vector2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// Key codes are plain names ("space", "escape", "f1", "a", ...).
using KeyCode = std::string;

// One change a driver makes to the input state: what a run records and a replay applies.
struct InputEvent {
  enum class Kind { Touch, MousePosition, MouseButton, Key, ScreenSize, Clear };
  Kind kind = Kind::Touch;
  Touch touch;                // Touch (its deltaPosition is not used)
  Vector2 position{0.0f};     // MousePosition
  int button = 0;             // MouseButton
  bool down = false;          // MouseButton, Key
  std::string key;            // Key
  int width = 0, height = 0;  // ScreenSize
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;

  // --- read by game code -------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Most frames no key goes down and none is held: those answer without a look.
  bool GetKeyDown(std::string_view key) const {
    return !keysDown_.empty() && Listed(keysDown_, key);
  }
  bool GetKey(std::string_view key) const { return !keysHeld_.empty() && Listed(keysHeld_, key); }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // --- written by drivers ------------------------------------------------------------
  // Starts a new frame: ended and cancelled touches are dropped, began and moved touches
  // without news become stationary, per-frame button and key edges are cleared.
  void BeginFrame();
  // Adds or updates a touch by finger id (phase as reported by the device).
  void SetTouch(const Touch& touch);
  void SetMousePosition(Vector2 position);
  void SetMouseButton(int button, bool down);
  void SetKey(const std::string& key, bool down);
  void SetScreenSize(int width, int height);
  void Clear();
  // Makes the change `event` describes, as the matching setter would.
  void Apply(const InputEvent& event);
  // Hears every change a driver makes, in order (a run's recording); empty to stop.
  void SetListener(std::function<void(const InputEvent&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  static bool Listed(const std::vector<std::string>& keys, std::string_view key);

  std::vector<Touch> touches_;
  std::vector<int> touchedThisFrame_;
  Vector2 mousePosition_{0.0f};
  bool mouseHeld_[kMouseButtons] = {};
  bool mouseDown_[kMouseButtons] = {};
  bool mouseUp_[kMouseButtons] = {};
  std::vector<std::string> keysHeld_;
  std::vector<std::string> keysDown_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  std::function<void(const InputEvent&)> listener_;
};

// Feeds the input state once per frame, before anything else runs.
class InputDriver {
 public:
  virtual ~InputDriver() = default;
  virtual void Poll(Input& input, int64_t frame) = 0;
};

}  // namespace platform
