#pragma once
// The app's side of a recorded run (--record) and of a replay (--replay): it notes what
// the world starts from and hears every input event as the world's driver makes it, and
// it sets a world up from a recording and feeds the recorded events back in.

#include <filesystem>
#include <iosfwd>
#include <string>

#include "game/devtools/run_recording.h"
#include "platform/input/scripted_input_driver.h"

namespace platform {
class World;
}

namespace app {

struct AppOptions;

class RunRecorder {
 public:
  // Call once the world holds its saved values and services, before its first scene loads.
  RunRecorder(platform::World& world, const AppOptions& options);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Call before each World::Frame with the step it is given.
  void AddFrame(float step);
  // The run up to now, ending on its present fingerprint; drawn from `watchFrom`.
  RunRecording Snapshot(int64_t watchFrom = 0) const;
  int64_t frames() const { return recording_.frames; }
  // The run's fingerprint up to now: the world's state every kTrailFrames frames folded
  // together with its present state, so a run that strays and comes back to the same
  // scene (the next level's start, the boot screen) does not pass for the same run.
  uint64_t Fingerprint() const;

  static constexpr int64_t kTrailFrames = 30;

 private:
  platform::World& world_;
  RunRecording recording_;
  uint64_t trail_ = 0;
};

// Where the bot's lost levels are written: beside --record's file, else `<data-dir>/replays`.
std::filesystem::path LostRunFolder(const AppOptions& options);
// Reads --replay's file into the options a run starts from; false with a message on `err`.
bool LoadReplay(const std::filesystem::path& file, AppOptions& options, std::ostream& err);
// Before the first scene: the recording's saved values, and its events as the world's input.
void PrepareReplay(platform::World& world, const RunRecording& recording,
                   platform::ScriptedInputDriver& driver);
// Prints the run's last line, `fingerprint: <16 hex digits>` (the recorder's, which heard
// the whole run); for a replay, says first when it ended somewhere else than the recording
// did. Returns the exit code (1 on a mismatch).
int ReportFingerprint(const platform::World& world, const RunRecorder& recorder,
                      const RunRecording* replayed, std::ostream& out);
// Writes a recording, saying where it went (or why it could not) on `out`; false on failure.
bool WriteRecording(const RunRecording& recording, const std::filesystem::path& file,
                    std::ostream& out);

}  // namespace app
