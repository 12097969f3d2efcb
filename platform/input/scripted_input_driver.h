#pragma once
// Input for headless runs and tests: actions scheduled at frame numbers (touches, mouse,
// keys), replayed at the start of those frames.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/input/input.h"

namespace platform {

class ScriptedInputDriver : public InputDriver {
 public:
  using Action = std::function<void(Input&)>;

  // Runs `action` at the start of frame `frame` (frames count from 1).
  void At(int64_t frame, Action action);
  void TouchAt(int64_t frame, int fingerId, Vector2 position, TouchPhase phase);
  // Began at `frame`, ended `holdFrames` later at the same place.
  void Tap(int64_t frame, Vector2 position, int holdFrames = 1, int fingerId = 0);
  // Began at `frame` on `from`, moved in a straight line over `frames` frames, ended on `to`.
  void Drag(int64_t frame, Vector2 from, Vector2 to, int frames, int fingerId = 0);
  void MouseAt(int64_t frame, int button, bool down, Vector2 position);
  void KeyAt(int64_t frame, const std::string& key, bool down);
  void ScreenSizeAt(int64_t frame, int width, int height);

  void Poll(Input& input, int64_t frame) override;
  bool empty() const { return actions_.empty(); }
  int64_t lastFrame() const { return actions_.empty() ? 0 : actions_.rbegin()->first; }

 private:
  std::multimap<int64_t, Action> actions_;
};

}  // namespace platform
