/*
 * Opening goes in a fixed order: SDL, the OpenGL attributes, the window, its context, then Dear
 * ImGui and its two backends. The stages leave a flag or a non-null handle behind, and closing
 * undoes them in reverse, skipping those never reached. That lets a half-finished open, an
 * explicit close and the destructor share one routine, and a second close does nothing.
 */
#include "platform/desktop/desktop_window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <imgui.h>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/sdl_input_driver.h"

namespace platform::desktop {

DesktopWindow::~DesktopWindow() {
  Close();
}

bool DesktopWindow::Open(const WindowOptions& options) {
  SdlInputDriver::DisableSyntheticEvents();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    DebugLog::Log(std::string("window: no display (") + SDL_GetError() + ")");
    return false;
  }
  sdlStarted_ = true;
  // SDL_Init can succeed with a driver that shows nothing, so the driver's name is checked as
  // well. SDL may return null here, which a std::string cannot be built from.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!options.allowWithoutDisplay && (driver == "offscreen" || driver == "dummy")) {
    DebugLog::Log("window: no display (only SDL's " + driver + " video driver)");
    Close();
    return false;
  }
#if defined(ARCHERY_GLES)
  // OpenGL ES 3.0: WebGL 2 in a browser.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  constexpr const char* kGlslVersion = "#version 300 es";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  constexpr const char* kGlslVersion = "#version 330 core";
#endif
  // The attributes must all be set before the window is created, because SDL uses them to choose
  // its pixel format.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn offscreen first
  // With high DPI allowed the drawable can have more pixels than the window's nominal size, hence
  // the two separate size getters.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    DebugLog::Log(std::string("window: cannot open a window (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    DebugLog::Log(std::string("window: no OpenGL context (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  // The swap interval and ImGui's OpenGL setup below both act on the current context.
  SDL_GL_MakeCurrent(window_, context_);
#if !defined(ARCHERY_GLES)
  // Adaptive vsync where offered, plain vsync otherwise (a browser paces frames itself).
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
#endif
  // A sixth of the default 540 by 960, so the smallest window has the same 9:16 shape.
  SDL_SetWindowMinimumSize(window_, 90, 160);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the overlay is kept between runs
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init(kGlslVersion);
  // Set once both backends are up, since Close shuts both down on this one flag.
  imguiStarted_ = true;
  DebugLog::Log(std::string("window: OpenGL ") +
                reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void DesktopWindow::Close() {
  if (imguiStarted_) {
    // The backends go first: they keep their data in ImGui's context, and the OpenGL one deletes
    // its GL objects, which needs the GL context still alive.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imguiStarted_ = false;
  }
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // SDL goes last, after the context and window that belong to it.
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

}  // namespace platform::desktop
