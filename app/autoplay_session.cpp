/*
 * Drives the autoplay bot one frame at a time and turns its results into console lines, replayable
 * files and an exit code. The caller runs Step before each world frame until it returns false,
 * then Finish for the totals. Level results arrive in between through the bot's callback, where a
 * loss can also set the flag that ends the run at the next Step.
 */
#include "app/autoplay_session.h"

#include <cstdio>
#include <ostream>
#include <system_error>

#include "app/run_recorder.h"
#include "platform/scene/world.h"

namespace app {

AutoplaySession::AutoplaySession(platform::World& world, int levels, std::ostream& out,
                                 const RunRecorder* recorder, std::filesystem::path lostRuns)
    : bot_(world),
      levels_(levels),
      out_(out),
      start_(std::chrono::steady_clock::now()),
      world_(world),
      recorder_(recorder),
      lostRuns_(std::move(lostRuns)) {
  // The callback holds this object's address, so a copied or moved session would still report into
  // the old one.
  bot_.onLevelEnd = [this](const content::AutoplayLevelResult& r) {
    out_ << content::AutoplayBot::Describe(r) << std::endl;
    if (!r.won) WriteLostRun(r);
    if (!r.won && r.attempt >= kMostAttempts) gaveUp_ = true;
  };
}

void AutoplaySession::WriteLostRun(const content::AutoplayLevelResult& result) {
  if (!recorder_ || lostRuns_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(lostRuns_, ec);
  const RunRecording run = recorder_->Snapshot(result.startFrame);
  char name[96];
  // Level 3, attempt 2, seed 1 gives lost-level-03-attempt-2-seed-1.json; the same three numbers
  // in a later run name the same file.
  std::snprintf(name, sizeof name, "lost-level-%02d-attempt-%d-seed-%llu.json", result.level,
                result.attempt, static_cast<unsigned long long>(run.seed));
  const std::filesystem::path file = lostRuns_ / name;
  if (WriteRecording(run, file, out_))
    out_ << "autoplay: watch the lost level with: archery --replay " << file.string() << "\n";
}

bool AutoplaySession::Step() {
  // Done once the last win has been carried through its result screen to the next level.
  if ((bot_.levelsWon() >= levels_ && bot_.playing()) || bot_.stuck() || gaveUp_) return false;
  bot_.Step();
  return true;
}

int AutoplaySession::Finish() {
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  int firstAttempt = 0, losses = 0;
  float played = 0.0f;
  for (const content::AutoplayLevelResult& r : bot_.results()) {
    if (r.won && r.attempt == 1) ++firstAttempt;
    if (!r.won) ++losses;
    played += r.seconds;
  }
  // Counts frames, not measured time, which fits because the runners step autoplay at 1/60 s: 3600
  // frames are 60 s, and 2 s of wall time then print as 30x.
  const double simulated = static_cast<double>(world_.clock().frameCount) / 60.0;
  char line[320];
  std::snprintf(line, sizeof line,
                "autoplay: %d of %d levels won, %d at the first attempt, %d lost; %.1f s in "
                "levels, %.1f s simulated in %.2f s of wall time (%.0fx)%s%s",
                bot_.levelsWon(), levels_, firstAttempt, losses, static_cast<double>(played),
                simulated, wall, wall > 0.0 ? simulated / wall : 0.0,
                bot_.noLevelFollowed() ? "; no level followed the last result"
                : bot_.stuck()         ? "; a level stranded the archer"
                                       : "",
                gaveUp_ ? "; gave up on a level" : "");
  out_ << line << std::endl;
  if (bot_.loaderFallbacks() > 0)
    out_ << "autoplay: " << bot_.loaderFallbacks()
         << " level change(s) went through the level loader: a result screen did not take the bot "
            "on\n";
  // Only the win count decides: losses on the way still give 0, while a run cut short by a frame
  // limit gives 1.
  return bot_.levelsWon() >= levels_ ? 0 : 1;
}

}  // namespace app
