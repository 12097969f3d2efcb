// The windowed run: an SDL window with the OpenGL renderer, real-time frames with the
// engine's fixed step, touch and mouse input, haptics, and the screenshot mode.

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/app_options.h"
#include "app/autoplay_session.h"
#include "app/run_recorder.h"
#include "app/save_session.h"
#include "app/stop_signals.h"
#include "app/touch_script.h"
#include "content/content_directory.h"
#include "content/level_watch.h"
#include "content/scene_catalog.h"
#include "platform/audio/audio.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/core/debug_log.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/developer_overlay.h"
#include "platform/desktop/error_banner.h"
#include "platform/desktop/frame_render_system.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/sdl_haptics_backend.h"
#include "platform/desktop/sdl_input_driver.h"
#include "platform/desktop/sdl_url_opener.h"
#include "platform/desktop/sprite_library.h"
#include "platform/desktop/window_events.h"
#include "platform/frame/scene_collector.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/services/browser.h"
#include "platform/services/haptics.h"
#include "platform/ui/event_system.h"

namespace app {

namespace {

namespace desktop = platform::desktop;

// The part of the drawable the game uses: the full height, and at most 9:16 of it wide,
// so a landscape window shows the phone layout in a centred column.
struct GameArea {
  int x = 0, y = 0, width = 1, height = 1;
};

GameArea FitGameArea(int drawableWidth, int drawableHeight) {
  GameArea area;
  area.height = std::max(drawableHeight, 1);
  area.width = std::clamp(drawableHeight * 9 / 16, 1, std::max(drawableWidth, 1));
  area.x = (std::max(drawableWidth, 1) - area.width) / 2;
  return area;
}

class DesktopSession {
 public:
  explicit DesktopSession(const AppOptions& options) : options_(options) {}

  int Run() {
    const bool screenshot = !options_.screenshot.empty();
    if (!options_.touches.empty()) {
      std::string error;
      if (!LoadTouchScript(options_.touches, touches_, error)) {
        std::cerr << "archery: --touches " << error << "\n";
        return 2;
      }
    }
    desktop::WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.hidden = screenshot;
    windowOptions.vsync = !screenshot;
    windowOptions.allowWithoutDisplay = screenshot;
    if (!window_.Open(windowOptions)) return -1;
    const int code = RunWithWindow(screenshot);
    window_.Close();
    return code;
  }

 private:
  int RunWithWindow(bool screenshot) {
    // Everything holding GL objects lives inside this scope, so it goes before the context.
    desktop::FrameRenderer renderer;
    if (!renderer.Initialize()) {
      std::cerr << "archery: the renderer could not start (see the log above)\n";
      return 1;
    }
    UpdateArea(screenshot);
    overlay_.SetVisible(options_.overlay);
    const SaveSession save(options_.dataDir);
    platform::WorldOptions worldOptions;
    worldOptions.seed = options_.seed;
    worldOptions.dataDir = save.worldDataDirectory();
    worldOptions.screenWidth = area_.width;
    worldOptions.screenHeight = area_.height;
    if (options_.replay) {
      worldOptions.screenWidth = options_.replay->screenWidth;
      worldOptions.screenHeight = options_.replay->screenHeight;
    }
    platform::World world(worldOptions);
    // The frame-rate counter reads the wall clock, not the (capped, or fixed) frame time.
    const Uint64 startTicks = SDL_GetPerformanceCounter();
    world.SetRealtimeSource([startTicks] {
      return static_cast<double>(SDL_GetPerformanceCounter() - startTicks) /
             static_cast<double>(SDL_GetPerformanceFrequency());
    });
    save.Attach(world);
    content::RegisterAllScenes(world);
    InstallServices(world, options_);
    world.SetInputDriver(&input_);
    // Pointer routing to the interface must run from the first frame on.
    world.GetSystem<platform::EventSystem>();
    world.GetSystem<platform::Haptics>().SetBackend(std::make_unique<desktop::SdlHapticsBackend>());
    world.GetSystem<platform::Browser>().SetOpener(std::make_unique<desktop::SdlUrlOpener>());
    {
      // The sound card; without one the game plays on silently.
      platform::Audio& audio = world.GetSystem<platform::Audio>();
      std::string error;
      if (auto device = platform::OpenAlAudioBackend::OpenDevice(
              audio.voiceLimit() + platform::Audio::kMusicSlots, error))
        audio.SetBackend(std::move(device));
      else
        platform::DebugLog::LogWarning("Audio: " + error + "; playing without sound");
    }
    platform::ScriptedInputDriver replayInput;
    if (options_.replay) {
      PrepareReplay(world, *options_.replay, replayInput);
      replay_ = options_.replay.get();
    }
    // A replay records itself as well: its fingerprint is made the same way as the recording's.
    if (!options_.record.empty() || options_.autoplay || options_.replay)
      recorder_ = std::make_unique<RunRecorder>(world, options_);

    desktop::SpriteLibrary sprites;
    AddSpriteFolders(sprites);
    platform::SceneCollector collector;
    collector.SetSprites(&sprites);
    platform::RenderFrame frame;
    platform::UiDrawList ui;
    world.GetSystem<desktop::FrameRenderSystem>().SetCallback([&] {
      if (!drawing_) return;
      collector.Collect(world, area_.width, area_.height, frame, ui);
      renderer.Render(frame, ui, area_.width, area_.height, [&] {
        overlay_.Draw(world, renderer.stats(), renderer.painter().overlayFont());
        if (watch_)
          desktop::ErrorBanner::Draw("Not loaded, the level runs as before:", watch_->error(),
                                     area_.width, renderer.painter().overlayFont());
      });
    });

    const bool loaded = options_.scene.empty() ? world.LoadSceneImmediate(0)
                                               : world.LoadSceneImmediate(options_.scene);
    int code = 0;
    if (!loaded) {
      std::cerr << "archery: the scene '" << (options_.scene.empty() ? "boot" : options_.scene)
                << "' could not be loaded\n";
      code = 1;
    } else {
      // Looks at the files every frame: a few stat calls (about 8 us).
      if (options_.watch) watch_ = std::make_unique<content::LevelWatch>(world, "", 1);
      // The bot's touches take the place of the window's own while it plays.
      if (options_.autoplay)
        autoplay_ = std::make_unique<AutoplaySession>(world, options_.autoplayLevels, std::cout,
                                                      recorder_.get(), LostRunFolder(options_));
      if (screenshot)
        code = RunScreenshot(world, renderer);
      else
        RunInteractive(world, renderer);
      watch_.reset();
      if (autoplay_) {
        const int played = autoplay_->Finish();
        if (code == 0) code = played;
        autoplay_.reset();
      }
      if (!options_.record.empty() &&
          !WriteRecording(recorder_->Snapshot(), options_.record, std::cout) && code == 0)
        code = 1;
      if (replay_ || !options_.record.empty()) {
        const int replayed = ReportFingerprint(world, *recorder_, replay_, std::cout);
        if (code == 0) code = replayed;
      }
    }
    recorder_.reset();
    if (const int signal = StopSignals::Received()) {
      SaveSession::SaveAfterSignal(world, signal);
      code = 128 + signal;
    } else {
      world.prefs().Save();
    }
    world.Shutdown();
    world.GetSystem<desktop::FrameRenderSystem>().SetCallback(nullptr);
    return code;
  }

  static void AddSpriteFolders(desktop::SpriteLibrary& sprites) {
    // The content folder the game plays from (found for out-of-tree builds and installs).
    const std::filesystem::path content = content::ContentDirectory();
    if (!content.empty()) sprites.AddFolder(content / "sprites");
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec) sprites.AddFolder(here / "content" / "sprites");
    if (char* base = SDL_GetBasePath()) {
      // The build tree (build/app/archery) and an installed layout (bin/archery).
      const std::filesystem::path exe(base);
      SDL_free(base);
      sprites.AddFolder(exe / ".." / ".." / "content" / "sprites");
      sprites.AddFolder(exe / ".." / "share" / "archery" / "sprites");
    }
  }

  void UpdateArea(bool screenshot) {
    if (screenshot) {
      area_ = {0, 0, options_.width, options_.height};
    } else {
      window_.drawableSize(drawableWidth_, drawableHeight_);
      area_ = FitGameArea(drawableWidth_, drawableHeight_);
    }
    int ww = 1, wh = 1;
    window_.windowSize(ww, wh);
    if (screenshot) {
      ww = options_.width;
      wh = options_.height;
    }
    input_.SetWindowSize(ww, wh, screenshot ? options_.width : drawableWidth_,
                         screenshot ? options_.height : drawableHeight_);
    input_.SetGameArea(area_.x, area_.y, area_.width, area_.height);
  }

  int RunScreenshot(platform::World& world, desktop::FrameRenderer& renderer) {
    // A replay runs its length and shows its last frame.
    const int64_t frames = replay_ ? replay_->frames : options_.frames > 0 ? options_.frames : 1;
    double totalMs = 0.0;
    int64_t ran = 0;
    for (int64_t i = 0; i < frames && !world.quitRequested() && !StopSignals::Received(); ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      PlayTouches(static_cast<int>(i + 1));
      if (autoplay_ && !autoplay_->Step()) break;
      const float step = replay_ ? replay_->StepOf(i + 1) : 1.0f / 60.0f;
      if (recorder_) recorder_->AddFrame(step);
      PollWatch();
      // Frames of a replay before its watched part are run without drawing.
      drawing_ = !replay_ || i + 1 >= replay_->watchFrom || i + 1 == frames;
      ++ran;
      const Uint64 start = SDL_GetPerformanceCounter();
      world.Frame(step);
      glFinish();  // software GL draws lazily; count the frame's real cost
      const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
      totalMs += ms;
      overlay_.AddFrameTime(static_cast<float>(ms / 1000.0));
    }
    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    if (!desktop::WritePng(options_.screenshot.string().c_str(), renderer.width(),
                           renderer.height(), pixels)) {
      std::cerr << "archery: could not write " << options_.screenshot << "\n";
      return 1;
    }
    const platform::FrameStats& s = renderer.stats();
    std::printf(
        "archery: wrote %s (%dx%d) after %d frames; %.2f ms per frame, %d draw calls, %d "
        "triangles, %d meshes, %d particles, %d interface items, %d objects\n",
        options_.screenshot.string().c_str(), renderer.width(), renderer.height(),
        static_cast<int>(ran), totalMs / static_cast<double>(std::max<int64_t>(ran, 1)),
        s.drawCalls, s.triangles, s.meshInstances, s.particles, s.uiElements, world.objectCount());
    return 0;
  }

  // Between frames: a settled change of the level's files rebuilds it or is refused.
  void PollWatch() {
    if (!watch_) return;
    const content::LevelWatchReport report = watch_->Poll();
    switch (report.outcome) {
      case content::LevelWatchReport::Outcome::None:
        return;
      case content::LevelWatchReport::Outcome::Watching:
        std::cout << "archery: --watch: watching " << report.file << " (" << report.message << ")"
                  << std::endl;
        return;
      case content::LevelWatchReport::Outcome::Rebuilt:
        std::cout << "archery: --watch: rebuilt " << report.file << " (" << report.message << ")"
                  << std::endl;
        return;
      case content::LevelWatchReport::Outcome::Rejected:
        std::cout << "archery: --watch: kept the running level, the edit was refused:\n"
                  << report.message << std::endl;
        return;
    }
  }

  // The scripted finger events of `frame`, handed to the input driver as SDL delivers them.
  void PlayTouches(int frame) {
    int ww = 1, wh = 1;
    window_.windowSize(ww, wh);
    if (!options_.screenshot.empty()) {
      ww = options_.width;
      wh = options_.height;
    }
    for (const TouchStep& step : touches_) {
      if (step.frame != frame) continue;
      SDL_Event e{};
      e.type = step.kind == TouchStep::Kind::Down ? SDL_FINGERDOWN
               : step.kind == TouchStep::Kind::Up ? SDL_FINGERUP
                                                  : SDL_FINGERMOTION;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 1;
      e.tfinger.x = step.x / static_cast<float>(std::max(ww, 1));
      e.tfinger.y = step.y / static_cast<float>(std::max(wh, 1));
      e.tfinger.pressure = 1.0f;
      input_.HandleEvent(e);
    }
  }

  void RunInteractive(platform::World& world, desktop::FrameRenderer& renderer) {
    desktop::WindowEvents events(world, input_, overlay_);
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    int frames = 0;
    int frameNumber = 0;
    while (!events.quit() && !world.quitRequested() && !StopSignals::Received()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        events.Handle(e);
      }
      UpdateArea(false);
      const Uint64 now = SDL_GetPerformanceCounter();
      const float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
      last = now;
      overlay_.AddFrameTime(dt);
      drawing_ = !events.minimized();  // nothing is seen while minimised
      PlayTouches(++frameNumber);
      // The bot plays at the game's fixed step, so a watched run is the one it would play
      // headless; a replay takes each frame's recorded step.
      float step = dt;
      if (autoplay_) {
        // The bot's touches replace the window's input, which would tell the game of a
        // resize: the game's screen size is kept in step with the window here instead.
        platform::Input& in = world.input();
        if (in.screenWidth() != area_.width || in.screenHeight() != area_.height)
          in.SetScreenSize(area_.width, area_.height);
        if (!autoplay_->Step()) break;
        step = 1.0f / 60.0f;
      }
      const bool skipping = replay_ && frameNumber < replay_->watchFrom;
      if (replay_) {
        if (frameNumber > replay_->frames) break;
        step = replay_->StepOf(frameNumber);
        drawing_ = drawing_ && !skipping;
      }
      if (recorder_) recorder_->AddFrame(step);
      PollWatch();
      world.Frame(step);
      if (options_.frames > 0 && ++frames >= options_.frames) break;
      if (skipping) continue;  // up to the watched part as fast as it runs
      if (!drawing_) {
        SDL_Delay(30);  // nothing to show; keep the game ticking gently
        continue;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, drawableWidth_, drawableHeight_);
      glClearColor(0.06f, 0.07f, 0.09f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      renderer.Present(area_.x, area_.y, area_.width, area_.height, drawableHeight_);
      window_.Swap();
      LimitFrameRate(world, now, frequency);
    }
  }

  // Without vsync (some drivers, virtual displays) the loop would spin as fast as it can;
  // hold it to the world's target frame rate instead.
  void LimitFrameRate(const platform::World& world, Uint64 frameStart, double frequency) {
    if (SDL_GL_GetSwapInterval() != 0 || world.targetFrameRate() <= 0) return;
    const double budget = 1.0 / world.targetFrameRate();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }

  const AppOptions& options_;
  desktop::DesktopWindow window_;
  desktop::SdlInputDriver input_;
  desktop::DeveloperOverlay overlay_;
  GameArea area_;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  bool drawing_ = true;
  std::vector<TouchStep> touches_;
  std::unique_ptr<AutoplaySession> autoplay_;
  std::unique_ptr<RunRecorder> recorder_;
  std::unique_ptr<content::LevelWatch> watch_;
  const RunRecording* replay_ = nullptr;
};

}  // namespace

int RunDesktop(const AppOptions& options) {
  DesktopSession session(options);
  return session.Run();
}

}  // namespace app
