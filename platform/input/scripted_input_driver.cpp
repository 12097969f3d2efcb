/*
 * Schedules input changes by frame number and replays them into an Input when that frame is
 * polled. The touch, mouse, key and screen helpers wrap their arguments in a closure and hand it
 * to At, which stores it in one multimap ordered by frame. Poll runs the closures of the given
 * frame, then erases them together with those of earlier frames, so frames must be polled in
 * ascending order and a skipped frame's actions are lost.
 */
#include "platform/input/scripted_input_driver.h"

#include <algorithm>

namespace platform {

void ScriptedInputDriver::At(int64_t frame, Action action) {
  actions_.emplace(frame, std::move(action));
}

void ScriptedInputDriver::TouchAt(int64_t frame, int fingerId, Vector2 position, TouchPhase phase) {
  // Captured by copy, because the closure runs after this call has returned.
  At(frame, [=](Input& in) {
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = phase;
    in.SetTouch(t);
  });
}

void ScriptedInputDriver::Tap(int64_t frame, Vector2 position, int holdFrames, int fingerId) {
  TouchAt(frame, fingerId, position, TouchPhase::Began);
  // A hold of 0 still ends one frame later, so both phases can be seen.
  TouchAt(frame + std::max(1, holdFrames), fingerId, position, TouchPhase::Ended);
}

void ScriptedInputDriver::Drag(int64_t frame, Vector2 from, Vector2 to, int frames, int fingerId) {
  frames = std::max(1, frames);
  TouchAt(frame, fingerId, from, TouchPhase::Began);
  // With 4 frames the moves fall at 1/4, 1/2 and 3/4 of the way; with 1 frame there are none.
  for (int i = 1; i < frames; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(frames);
    TouchAt(frame + i, fingerId, from + (to - from) * k, TouchPhase::Moved);
  }
  TouchAt(frame + frames, fingerId, to, TouchPhase::Ended);
}

void ScriptedInputDriver::MouseAt(int64_t frame, int button, bool down, Vector2 position) {
  At(frame, [=](Input& in) {
    in.SetMousePosition(position);
    in.SetMouseButton(button, down);
  });
}

void ScriptedInputDriver::KeyAt(int64_t frame, const std::string& key, bool down) {
  At(frame, [=](Input& in) { in.SetKey(key, down); });
}

void ScriptedInputDriver::ScreenSizeAt(int64_t frame, int width, int height) {
  At(frame, [=](Input& in) { in.SetScreenSize(width, height); });
}

void ScriptedInputDriver::Poll(Input& input, int64_t frame) {
  // Entries with equal keys keep their insertion order, so one frame's actions run as scheduled.
  auto [begin, end] = actions_.equal_range(frame);
  for (auto it = begin; it != end; ++it)
    it->second(input);
  // Actions of frames already gone are dropped so a long run does not keep them.
  actions_.erase(actions_.begin(), end);
}

}  // namespace platform
