#pragma once
// A recorded run: what the world started from (seed, scene, screen, saved values, the ad
// network chosen) and every input event of every frame with the frame's time step, so a
// replay drives the same world through the same frames and must end on the same
// fingerprint (the world's state every half second of the run, folded together with its
// state at the end). Written as JSON; read back strictly, since a replay file comes from outside.
//
//   { "format": 2, "seed": 5, "scene": "levels/level_03.json", "screen": [540, 960],
//     "dev": false, "ads": { "network": "none", "loadDelay": 2, "fillRate": 1 },
//     "prefs": { "Level": 3, "Volume": 0.5, "Name": "x" },
//     "frames": 3600, "frameTime": 0.016666668,
//     "events": [ [12, "touch", 0, 270, 120, "began"], [12, "mouse", 4, 5],
//                 [13, "button", 0, true], [14, "key", "f1", false], [15, "screen", 540, 960],
//                 [16, "clear"] ],
//     "watchFrom": 0, "fingerprint": "0123456789abcdef" }
//
// "scene" is empty for the boot sequence. "frameTime" is the step of every frame; a run with
// steps of its own (a window played by hand) gives "frameTimes" instead, one per frame.
// "watchFrom" is the frame a watched replay starts drawing at (the start of a lost level).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/input.h"

struct RecordedEvent {
  int64_t frame = 1;
  platform::InputEvent event;
};

struct RunRecording {
  // 2: the fingerprint folds in the world every half second of the run, not only its end.
  static constexpr int kFormat = 2;
  // Far above an hour of play; a larger file is not read.
  static constexpr std::size_t kMaxFileBytes = 256u << 20;
  static constexpr int64_t kMaxFrames = 60 * 60 * 60 * 10;

  uint64_t seed = 1;
  std::string scene;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool dev = false;
  std::string adNetwork = "none";
  float adLoadDelay = 2.0f;
  float adFillRate = 1.0f;
  std::map<std::string, std::variant<int, float, std::string>> prefs;
  int64_t frames = 0;
  // Every frame's step when they are all the same; otherwise one per frame in frameTimes.
  std::optional<float> frameTime;
  std::vector<float> frameTimes;
  std::vector<RecordedEvent> events;
  int64_t watchFrom = 0;
  uint64_t fingerprint = 0;

  // The step of frame `frame` (counted from 1).
  float StepOf(int64_t frame) const;
  // Adds a frame run with `step`, keeping a single frameTime while the steps agree.
  void AddFrame(float step);

  std::string ToJson() const;
  // False with `error` saying what is wrong (and where, as a JSON pointer).
  static bool FromJson(const std::string& text, RunRecording& out, std::string& error);
  // Written whole through a temporary file, so a crash never leaves half a recording.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  static bool Read(const std::filesystem::path& file, RunRecording& out, std::string& error);
};

// "0123456789abcdef": the form a fingerprint is printed and stored in.
std::string FingerprintText(uint64_t fingerprint);
