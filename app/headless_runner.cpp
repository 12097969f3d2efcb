#include <cstdint>
#include <iostream>
#include <memory>

#include "app/app_options.h"
#include "app/autoplay_session.h"
#include "app/run_recorder.h"
#include "app/save_session.h"
#include "app/stop_signals.h"
#include "content/scene_catalog.h"
#include "platform/audio/audio.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/core/debug_log.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace app {

int RunHeadless(const AppOptions& options) {
  constexpr int kDefaultHeadlessFrames = 600;
  const SaveSession save(options.dataDir);
  platform::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.dataDir = save.worldDataDirectory();
  if (options.replay) {
    worldOptions.screenWidth = options.replay->screenWidth;
    worldOptions.screenHeight = options.replay->screenHeight;
  }
  platform::World world(worldOptions);
  save.Attach(world);
  content::RegisterAllScenes(world);
  InstallServices(world, options);
  // Nothing is drawn: effects keep their timing, not their motion, and nothing hides
  // surfaces from a camera.
  world.GetSystem<platform::RenderRegistry>().SetParticleMotion(false);
  world.GetSystem<platform::RenderRegistry>().SetFramesDrawn(false);
  // Headless runs mix into nothing unless asked to record the mix.
  if (!options.recordAudio.empty()) {
    std::string error;
    auto recording = platform::OpenAlAudioBackend::OpenRecording(
        world.GetSystem<platform::Audio>().voiceLimit() + platform::Audio::kMusicSlots,
        options.recordAudio, error);
    if (!recording) {
      std::cerr << "archery: " << error << "\n";
      return 1;
    }
    world.GetSystem<platform::Audio>().SetBackend(std::move(recording));
  }
  // Scripted and bot touches reach the interface as a player's would.
  world.GetSystem<platform::EventSystem>();
  platform::ScriptedInputDriver replayInput;
  if (options.replay) PrepareReplay(world, *options.replay, replayInput);
  // Autoplay runs record too, so that a lost level can be written out and watched.
  std::unique_ptr<RunRecorder> recorder;
  // A replay records itself as well: its fingerprint is made the same way as the recording's.
  if (!options.record.empty() || options.autoplay || options.replay)
    recorder = std::make_unique<RunRecorder>(world, options);

  const bool loaded =
      options.scene.empty() ? world.LoadSceneImmediate(0) : world.LoadSceneImmediate(options.scene);
  if (!loaded) {
    std::cerr << "archery: the scene '" << (options.scene.empty() ? "boot" : options.scene)
              << "' could not be loaded\n";
    return 1;
  }
  std::unique_ptr<AutoplaySession> autoplay;
  if (options.autoplay)
    autoplay = std::make_unique<AutoplaySession>(world, options.autoplayLevels, std::cout,
                                                 recorder.get(), LostRunFolder(options));
  // --frames 0 and the bot run until the game quits (or the bot is done); without
  // --frames a headless run is a short one; a replay runs its recorded length.
  const bool untilQuit =
      !options.replay && (options.frames == 0 || (options.frames < 0 && autoplay));
  const int64_t frames = options.replay       ? options.replay->frames
                         : options.frames > 0 ? options.frames
                                              : kDefaultHeadlessFrames;
  for (int64_t i = 0;
       (untilQuit || i < frames) && !world.quitRequested() && !StopSignals::Received(); ++i) {
    if (autoplay && !autoplay->Step()) break;
    const float step = options.replay ? options.replay->StepOf(i + 1) : 1.0f / 60.0f;
    if (recorder) recorder->AddFrame(step);
    world.Frame(step);
  }
  if (const int signal = StopSignals::Received()) {
    std::cerr << "archery: ran " << world.clock().frameCount << " frames headless\n";
    SaveSession::SaveAfterSignal(world, signal);
    world.Shutdown();
    return 128 + signal;
  }
  int code = 0;
  if (autoplay) {
    code = autoplay->Finish();
    autoplay.reset();
    world.prefs().Save();
  } else {
    std::cout << "archery: ran " << world.clock().frameCount << " frames headless in scene '"
              << (world.activeScene() ? world.activeScene()->name() : std::string("?")) << "'\n";
  }
  if (!options.record.empty() && !WriteRecording(recorder->Snapshot(), options.record, std::cout))
    code = 1;
  if (options.replay || !options.record.empty()) {
    const int replayed = ReportFingerprint(world, *recorder, options.replay.get(), std::cout);
    if (code == 0) code = replayed;
  }
  world.Shutdown();
  return code;
}

}  // namespace app
