#pragma once
// The SDL window with its OpenGL 3.3 core context and Dear ImGui set up on it.

#include <SDL2/SDL.h>

#include <string>

namespace platform::desktop {

struct WindowOptions {
  std::string title = "Archery";
  int width = 540;
  int height = 960;
  bool hidden = false;  // screenshots draw offscreen
  bool vsync = true;
  // Whether SDL's display-less video drivers (offscreen, dummy) will do. A window nobody
  // can see is no use for play, but fine for screenshots.
  bool allowWithoutDisplay = false;
};

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False (logged) when there is no display or no suitable GL context.
  bool Open(const WindowOptions& options);
  void Close();
  void Swap() { SDL_GL_SwapWindow(window_); }

  SDL_Window* handle() const { return window_; }
  void windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
  void drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
  bool open() const { return window_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  bool imguiStarted_ = false;
};

}  // namespace platform::desktop
