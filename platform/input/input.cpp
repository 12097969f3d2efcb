/*
 * Keeps the input state that game code reads during a frame and drivers change through the
 * setters. A driver calls BeginFrame first, which wipes the last frame's edges, and then reports
 * changes; called after them, it would erase the new presses. Each setter tells the listener
 * before changing the state, and Apply sends a recorded event back through the same setters.
 * BeginFrame itself is not reported, so a replay has to call it too.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

namespace {
bool ValidButton(int button) {
  return button >= 0 && button < Input::kMouseButtons;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) const {
  return ValidButton(button) && mouseDown_[button];
}
bool Input::GetMouseButton(int button) const {
  return ValidButton(button) && mouseHeld_[button];
}
bool Input::GetMouseButtonUp(int button) const {
  return ValidButton(button) && mouseUp_[button];
}

bool Input::Listed(const std::vector<std::string>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::BeginFrame() {
  // Ended touches stay readable for the frame that reported them and go here, before the rest are
  // reset to Stationary.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0.0f);
  }
  touchedThisFrame_.clear();
  for (int b = 0; b < kMouseButtons; ++b) {
    mouseDown_[b] = false;
    mouseUp_[b] = false;
  }
  keysDown_.clear();
}

void Input::SetTouch(const Touch& touch) {
  if (listener_) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch = touch;
    listener_(e);
  }
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == touch.fingerId; });
  // A new finger has no earlier position, so its movement starts at zero whatever the caller
  // passed.
  if (it == touches_.end()) {
    Touch added = touch;
    added.deltaPosition = Vector2(0.0f);
    touches_.push_back(added);
  } else {
    // Both values must be read before the overwrite below. The movement is worked out from the
    // stored position, so the caller's deltaPosition is ignored.
    const Vector2 previous = it->position;
    const bool beganThisFrame = it->phase == TouchPhase::Began;
    *it = touch;
    it->deltaPosition = touch.position - previous;
    // A touch that began this frame keeps reporting Began until the next frame.
    if (beganThisFrame && touch.phase == TouchPhase::Moved) it->phase = TouchPhase::Began;
  }
  touchedThisFrame_.push_back(touch.fingerId);
}

void Input::SetMousePosition(Vector2 position) {
  if (listener_) {
    InputEvent e;
    e.kind = InputEvent::Kind::MousePosition;
    e.position = position;
    listener_(e);
  }
  mousePosition_ = position;
}

void Input::SetMouseButton(int button, bool down) {
  // Checked before the listener is told, so a recording holds no invalid buttons.
  if (!ValidButton(button)) return;
  if (listener_) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.button = button;
    e.down = down;
    listener_(e);
  }
  // Edges are set only when the held state changes, so repeated reports do nothing. A press and
  // release within one frame leave both edges set and the button not held.
  if (down && !mouseHeld_[button]) mouseDown_[button] = true;
  if (!down && mouseHeld_[button]) mouseUp_[button] = true;
  mouseHeld_[button] = down;
}

void Input::SetKey(const std::string& key, bool down) {
  if (listener_) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
    listener_(e);
  }
  auto it = std::find(keysHeld_.begin(), keysHeld_.end(), key);
  if (down) {
    // Key repeats from the system find the key already held and do not count as a new press.
    if (it == keysHeld_.end()) {
      keysHeld_.push_back(key);
      keysDown_.push_back(key);
    }
  } else if (it != keysHeld_.end()) {
    keysHeld_.erase(it);
  }
}

void Input::SetScreenSize(int width, int height) {
  if (listener_) {
    InputEvent e;
    e.kind = InputEvent::Kind::ScreenSize;
    e.width = width;
    e.height = height;
    listener_(e);
  }
  // At least 1, so that code dividing by the size never meets zero. The listener got the raw
  // values, which are clamped again on replay.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Input::Clear() {
  if (listener_) {
    InputEvent e;
    e.kind = InputEvent::Kind::Clear;
    listener_(e);
  }
  // Forgets held buttons and keys without raising release edges; the mouse position and screen
  // size stay.
  touches_.clear();
  touchedThisFrame_.clear();
  for (int b = 0; b < kMouseButtons; ++b)
    mouseHeld_[b] = mouseDown_[b] = mouseUp_[b] = false;
  keysHeld_.clear();
  keysDown_.clear();
}

// The listener hears applied events as well, since they pass through the setters.
void Input::Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Touch:
      SetTouch(event.touch);
      break;
    case InputEvent::Kind::MousePosition:
      SetMousePosition(event.position);
      break;
    case InputEvent::Kind::MouseButton:
      SetMouseButton(event.button, event.down);
      break;
    case InputEvent::Kind::Key:
      SetKey(event.key, event.down);
      break;
    case InputEvent::Kind::ScreenSize:
      SetScreenSize(event.width, event.height);
      break;
    case InputEvent::Kind::Clear:
      Clear();
      break;
  }
}

}  // namespace platform
