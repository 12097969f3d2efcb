/*
 * Captures a run as its starting options, saved values, input events and frame steps, and plays
 * such a capture back to check that it ends in the same state. For a replay, LoadReplay comes
 * first because it overwrites the options the run starts from, and PrepareReplay then fills the
 * world. ReportFingerprint needs a recorder in a replay too, since it compares that recorder's
 * fingerprint with the stored one. The result depends on AddFrame being called before each frame.
 */
#include "app/run_recorder.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "app/app_options.h"
#include "platform/scene/world.h"
#include "platform/scene/world_hash.h"

namespace app {

RunRecorder::RunRecorder(platform::World& world, const AppOptions& options) : world_(world) {
  recording_.seed = options.seed;
  recording_.scene = options.scene;
  recording_.screenWidth = world.input().screenWidth();
  recording_.screenHeight = world.input().screenHeight();
  recording_.dev = options.dev;
  recording_.adNetwork = options.ads;
  recording_.adLoadDelay = options.adsLoadDelay;
  recording_.adFillRate = options.adsFillRate;
  // Not a structured binding: clang before 16 cannot capture one in the lambda.
  for (const auto& entry : world.prefs().values())
    std::visit([&](const auto& v) { recording_.prefs[entry.first] = v; }, entry.second);
  // Input that arrives before the first frame, at count 0, is filed under frame 1.
  world.input().SetListener([this](const platform::InputEvent& e) {
    // Drivers change the input while a frame polls it; that frame is already counted.
    recording_.events.push_back({std::max<int64_t>(1, world_.clock().frameCount), e});
  });
}

RunRecorder::~RunRecorder() {
  // The listener holds this recorder's address, so it must be removed before the recorder goes;
  // the world has to outlive the recorder.
  world_.input().SetListener(nullptr);
}

namespace {
uint64_t Fold(uint64_t trail, uint64_t state) {
  // boost's hash_combine step, widened to 64 bits: order matters, as it should.
  return trail ^ (state + 0x9e3779b97f4a7c15ull + (trail << 12) + (trail >> 4));
}
}  // namespace

// With kTrailFrames at 30, the state is folded in when 0, 30, 60 and so on frames have been
// recorded, so the check has to read the count before this step is added.
void RunRecorder::AddFrame(float step) {
  // The state the last frame left, before this one runs: the same point in both runs.
  if (recording_.frames % kTrailFrames == 0)
    trail_ = Fold(trail_, platform::HashWorldState(world_));
  recording_.AddFrame(step);
}

uint64_t RunRecorder::Fingerprint() const {
  // The present state is folded into a copy of the trail, so asking for a fingerprint in mid-run
  // does not change later ones.
  return Fold(trail_, platform::HashWorldState(world_));
}

RunRecording RunRecorder::Snapshot(int64_t watchFrom) const {
  RunRecording r = recording_;
  // In a run of 100 frames, -5 becomes 0 and 250 becomes 100.
  r.watchFrom = std::clamp<int64_t>(watchFrom, 0, r.frames);
  r.fingerprint = Fingerprint();
  return r;
}

std::filesystem::path LostRunFolder(const AppOptions& options) {
  if (!options.record.empty()) {
    const std::filesystem::path folder = options.record.parent_path();
    // A bare file name has no parent path, so the current folder is used.
    return folder.empty() ? std::filesystem::path(".") : folder;
  }
  if (options.dataDir.empty()) return {};
  return options.dataDir / "replays";
}

bool LoadReplay(const std::filesystem::path& file, AppOptions& options, std::ostream& err) {
  // Read into a separate object, so a file that fails leaves the options untouched.
  auto recording = std::make_shared<RunRecording>();
  std::string error;
  if (!RunRecording::Read(file, *recording, error)) {
    err << "archery: --replay " << file.string() << ": " << error << "\n";
    return false;
  }
  options.seed = recording->seed;
  options.scene = recording->scene;
  options.dev = recording->dev;
  options.ads = recording->adNetwork;
  options.adsLoadDelay = recording->adLoadDelay;
  options.adsFillRate = recording->adFillRate;
  // A replay never reads or writes saved progress: it starts from the recorded values.
  options.dataDir.clear();
  options.replay = std::move(recording);
  return true;
}

void PrepareReplay(platform::World& world, const RunRecording& recording,
                   platform::ScriptedInputDriver& driver) {
  platform::PreferenceStore& prefs = world.prefs();
  for (const auto& [key, value] : recording.prefs) {
    if (const int* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
  }
  world.input().SetScreenSize(recording.screenWidth, recording.screenHeight);
  // Each event is copied into its callback, so the callbacks do not depend on the recording
  // staying alive.
  for (const RecordedEvent& e : recording.events)
    driver.At(e.frame, [event = e.event](platform::Input& input) { input.Apply(event); });
  // The world gets the driver's address, so the driver must live as long as the world uses it.
  world.SetInputDriver(&driver);
}

int ReportFingerprint(const platform::World& world, const RunRecorder& recorder,
                      const RunRecording* replayed, std::ostream& out) {
  const uint64_t print = recorder.Fingerprint();
  int code = 0;
  if (replayed) {
    const int64_t frames = world.clock().frameCount;
    if (frames != replayed->frames) {
      out << "archery: the replay stopped after " << frames << " of its " << replayed->frames
          << " frames\n";
      code = 1;
    }
    // A replay that stops after 90 of 120 frames returns 1 even if the fingerprints match, and the
    // success line is then left out.
    if (print != replayed->fingerprint) {
      out << "archery: the replay ended elsewhere than the recorded run: fingerprint "
          << FingerprintText(print) << ", recorded " << FingerprintText(replayed->fingerprint)
          << "\n";
      code = 1;
    } else if (code == 0) {
      out << "archery: the replay ended where the recorded run did\n";
    }
  }
  out << "fingerprint: " << FingerprintText(print) << std::endl;
  return code;
}

bool WriteRecording(const RunRecording& recording, const std::filesystem::path& file,
                    std::ostream& out) {
  std::string error;
  if (!recording.Write(file, error)) {
    out << "archery: the recording could not be written to " << file.string() << ": " << error
        << "\n";
    return false;
  }
  out << "archery: recorded " << recording.frames << " frames in " << file.string() << "\n";
  return true;
}

}  // namespace app
