// The browser run: the same SDL front end as the desktop window (WebGL 2 through SDL's
// Emscripten back end), driven by the page's animation frames instead of a loop of its
// own. Everything the frames use lives on the heap for the page's lifetime: the browser
// calls back into it long after main has returned.

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/app_options.h"
#include "app/autoplay_session.h"
#include "app/save_session.h"
#include "content/content_directory.h"
#include "content/scene_catalog.h"
#include "platform/audio/audio.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/core/debug_log.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/developer_overlay.h"
#include "platform/desktop/frame_render_system.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/sdl_input_driver.h"
#include "platform/desktop/sprite_library.h"
#include "platform/desktop/window_events.h"
#include "platform/frame/scene_collector.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/services/browser.h"
#include "platform/services/haptics.h"
#include "platform/ui/event_system.h"
#include "platform/web/web_haptics_backend.h"
#include "platform/web/web_page.h"
#include "platform/web/web_url_opener.h"

namespace app {

namespace {

namespace desktop = platform::desktop;
namespace web = platform::web;

class WebSession {
 public:
  explicit WebSession(AppOptions options) : options_(std::move(options)) {}

  // Opens the canvas and loads the first scene; false (with `code()`) when that failed.
  bool Start() {
    desktop::WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    web::WebPage::Mark("main");
    if (!window_.Open(windowOptions)) return Fail(1, "no WebGL 2 context");
    web::WebPage::Mark("window");
    renderer_ = std::make_unique<desktop::FrameRenderer>();
    if (!renderer_->Initialize()) return Fail(1, "the renderer could not start");
    web::WebPage::Mark("renderer");
    UpdateArea();
    overlay_.SetVisible(options_.overlay);

    const char* busy = "another tab of the game is open and saves the progress";
    save_ =
        std::make_unique<SaveSession>(options_.dataDir, web::WebPage::SavingAllowed() ? "" : busy);
    platform::WorldOptions worldOptions;
    worldOptions.seed = options_.seed;
    worldOptions.dataDir = save_->worldDataDirectory();
    worldOptions.screenWidth = area_.width;
    worldOptions.screenHeight = area_.height;
    world_ = std::make_unique<platform::World>(worldOptions);
    save_->Attach(*world_);
    // The page's storage is written through after every save, not only when it is hidden.
    world_->prefs().SetOnSaved([] { web::WebPage::FlushSaves(); });
    web::WebPage::Mark("world");
    content::RegisterAllScenes(*world_);
    InstallServices(*world_, options_);
    world_->SetInputDriver(&input_);
    world_->GetSystem<platform::EventSystem>();
    world_->GetSystem<platform::Haptics>().SetBackend(std::make_unique<web::WebHapticsBackend>());
    world_->GetSystem<platform::Browser>().SetOpener(std::make_unique<web::WebUrlOpener>());
    {
      // Web Audio through Emscripten's OpenAL; the browser lets it sound from the first
      // touch on. Without it the game plays on silently.
      platform::Audio& audio = world_->GetSystem<platform::Audio>();
      std::string error;
      if (auto device = platform::OpenAlAudioBackend::OpenDevice(
              audio.voiceLimit() + platform::Audio::kMusicSlots, error))
        audio.SetBackend(std::move(device));
      else
        platform::DebugLog::LogWarning("Audio: " + error + "; playing without sound");
    }
    web::WebPage::Mark("services");
    events_ = std::make_unique<desktop::WindowEvents>(*world_, input_, overlay_);

    const std::filesystem::path content = content::ContentDirectory();
    if (!content.empty()) sprites_.AddFolder(content / "sprites");
    collector_.SetSprites(&sprites_);
    world_->GetSystem<desktop::FrameRenderSystem>().SetCallback([this] {
      collector_.Collect(*world_, area_.width, area_.height, frame_, ui_);
      renderer_->Render(frame_, ui_, area_.width, area_.height, [this] {
        overlay_.Draw(*world_, renderer_->stats(), renderer_->painter().overlayFont());
      });
    });
    web::WebPage::Mark("sprites");
    const bool loaded = options_.scene.empty() ? world_->LoadSceneImmediate(0)
                                               : world_->LoadSceneImmediate(options_.scene);
    if (!loaded) {
      return Fail(1, "the scene '" +
                         (options_.scene.empty() ? std::string("boot") : options_.scene) +
                         "' could not be loaded");
    }
    web::WebPage::Mark("scene");
    if (options_.autoplay) {
      autoplay_ = std::make_unique<AutoplaySession>(*world_, options_.autoplayLevels, std::cout);
      autoplay_->SetOnResultScreen([](bool won) { return web::WebPage::ReportResultScreen(won); });
    }
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  // One animation frame of the page.
  void Step() {
    if (finished_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      events_->Handle(e);
    }
    UpdateArea();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(now - last_) / frequency);
    last_ = now;
    overlay_.AddFrameTime(dt);
    if (autoplay_) {
      // The bot plays at the game's fixed step, as it would headless. Its touches replace
      // the window's input, so the game's screen size is kept in step with the canvas here.
      platform::Input& in = world_->input();
      if (in.screenWidth() != area_.width || in.screenHeight() != area_.height)
        in.SetScreenSize(area_.width, area_.height);
      if (!autoplay_->Step()) return Finish();
      world_->Frame(1.0f / 60.0f);
    } else {
      world_->Frame(dt);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(0.06f, 0.07f, 0.09f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_->Present(area_.x, 0, area_.width, area_.height, drawableHeight_);
    window_.Swap();
    web::WebPage::ReportFrame(1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - now) /
                              frequency);
    ++frames_;
    if ((options_.frames > 0 && frames_ >= options_.frames) || events_->quit() ||
        world_->quitRequested()) {
      Finish();
    }
  }

  // The page is hidden (another tab, the phone's home screen) or being closed: the game
  // stops, held touches end and the progress is saved, as a phone app going to the
  // background does.
  void EnterBackground() {
    if (finished_ || paused_) return;
    paused_ = true;
    emscripten_pause_main_loop();
    input_.CancelAll();
    if (!world_->prefs().Save())
      platform::DebugLog::LogWarning("page: preferences not saved on going to the background");
    web::WebPage::FlushSaves();
  }

  void Resume() {
    if (finished_ || !paused_) return;
    paused_ = false;
    last_ = SDL_GetPerformanceCounter();  // the hidden time is not played
    emscripten_resume_main_loop();
  }

  // The page has put the sound clips into the content folder (they come after the first
  // frame); music asked for before them starts now.
  void SoundsArrived() {
    if (!world_) return;
    const std::filesystem::path content = content::ContentDirectory();
    const int loaded =
        content.empty() ? 0 : world_->GetSystem<platform::Audio>().LoadClipsIn(content / "sounds");
    std::cout << "audio: " << loaded << " sound clips loaded" << std::endl;
  }

  int code() const { return code_; }

 private:
  bool Fail(int code, const std::string& why) {
    std::cerr << "archery: " << why << "\n";
    code_ = code;
    return false;
  }

  void Finish() {
    finished_ = true;
    emscripten_cancel_main_loop();
    if (autoplay_) {
      code_ = autoplay_->Finish();
      autoplay_.reset();
    }
    world_->prefs().Save();
    web::WebPage::FlushSaves();
    std::cout.flush();
    web::WebPage::ReportExit(code_);
  }

  // The canvas follows the page's size at the device's pixel ratio (SDL resizes it); the
  // game keeps a 9:16 column of it, as in a desktop window.
  void UpdateArea() {
    window_.drawableSize(drawableWidth_, drawableHeight_);
    area_.height = std::max(drawableHeight_, 1);
    area_.width = std::clamp(drawableHeight_ * 9 / 16, 1, std::max(drawableWidth_, 1));
    area_.x = (std::max(drawableWidth_, 1) - area_.width) / 2;
    int ww = 1, wh = 1;
    window_.windowSize(ww, wh);
    input_.SetWindowSize(ww, wh, drawableWidth_, drawableHeight_);
    input_.SetGameArea(area_.x, 0, area_.width, area_.height);
  }

  struct Area {
    int x = 0, width = 1, height = 1;
  };

  AppOptions options_;
  desktop::DesktopWindow window_;
  desktop::SdlInputDriver input_;
  desktop::DeveloperOverlay overlay_;
  std::unique_ptr<desktop::FrameRenderer> renderer_;
  std::unique_ptr<SaveSession> save_;
  std::unique_ptr<platform::World> world_;
  std::unique_ptr<desktop::WindowEvents> events_;
  std::unique_ptr<AutoplaySession> autoplay_;
  desktop::SpriteLibrary sprites_;
  platform::SceneCollector collector_;
  platform::RenderFrame frame_;
  platform::UiDrawList ui_;
  Area area_;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  Uint64 last_ = 0;
  int frames_ = 0;
  int code_ = 0;
  bool finished_ = false;
  bool paused_ = false;
};

WebSession* g_session = nullptr;

void StepSession(void* session) {
  static_cast<WebSession*>(session)->Step();
}

}  // namespace

std::filesystem::path BrowserDataDirectory() {
  return web::WebPage::kSaveFolder;
}

int RunBrowser(const AppOptions& options) {
  g_session = new WebSession(options);  // kept for the page's lifetime
  if (!g_session->Start()) {
    web::WebPage::ReportExit(g_session->code());
    return g_session->code();
  }
  emscripten_set_main_loop_arg(StepSession, g_session, 0, 0);
  return 0;
}

}  // namespace app

// Called by the page on visibilitychange and pagehide.
extern "C" EMSCRIPTEN_KEEPALIVE void archery_page_hidden() {
  if (app::g_session) app::g_session->EnterBackground();
}

extern "C" EMSCRIPTEN_KEEPALIVE void archery_page_shown() {
  if (app::g_session) app::g_session->Resume();
}

// Called by the page once the sound clips are in the content folder.
extern "C" EMSCRIPTEN_KEEPALIVE void archery_sounds_arrived() {
  if (app::g_session) app::g_session->SoundsArrived();
}
