#pragma once
// A run of the autoplay bot from the command line: the bot plays until the asked number
// of levels is won (a lost level is tried again), one line per attempt and a summary go to
// standard output.

#include <chrono>
#include <iosfwd>
#include <memory>

#include "content/autoplay/autoplay_bot.h"

namespace platform {
class World;
}

namespace app {

class AutoplaySession {
 public:
  // Tries at one level before the run gives up on it.
  static constexpr int kMostAttempts = 5;

  AutoplaySession(platform::World& world, int levels, std::ostream& out);

  // Call before each frame; false once the run is over.
  bool Step();
  // Prints the summary; the process exit code (0 when every level asked for was won).
  int Finish();

 private:
  content::AutoplayBot bot_;
  int levels_;
  std::ostream& out_;
  bool gaveUp_ = false;
  std::chrono::steady_clock::time_point start_;
  platform::World& world_;
};

}  // namespace app
