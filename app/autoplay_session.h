#pragma once
// A run of the autoplay bot from the command line: the bot plays until the asked number
// of levels is won (a lost level is tried again), one line per attempt and a summary go to
// standard output. A level the bot loses (or is stranded in) is written out as a recorded
// run ending at the loss, so it can be watched with --replay.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "content/autoplay/autoplay_bot.h"

namespace platform {
class World;
}

namespace app {

class RunRecorder;

class AutoplaySession {
 public:
  // Tries at one level before the run gives up on it.
  static constexpr int kMostAttempts = 5;

  // `recorder` (may be null) has heard the run from its start; lost runs go to `lostRuns`
  // (none are written when it is empty).
  AutoplaySession(platform::World& world, int levels, std::ostream& out,
                  const RunRecorder* recorder = nullptr, std::filesystem::path lostRuns = {});

  // Call before each frame; false once the run is over.
  bool Step();
  // Prints the summary; the process exit code (0 when every level asked for was won).
  int Finish();
  // Asked when a result screen is up, before the bot taps it on (true: the win screen);
  // false keeps the bot waiting there.
  void SetOnResultScreen(std::function<bool(bool won)> callback) {
    bot_.onResultScreen = std::move(callback);
  }

 private:
  content::AutoplayBot bot_;
  int levels_;
  std::ostream& out_;
  bool gaveUp_ = false;
  std::chrono::steady_clock::time_point start_;
  platform::World& world_;
  const RunRecorder* recorder_;
  std::filesystem::path lostRuns_;

  void WriteLostRun(const content::AutoplayLevelResult& result);
};

}  // namespace app
