#pragma once
// The offscreen framebuffer every frame is drawn into (multisampled when the driver
// allows), then shown in the window or read back for a screenshot.

#include <cstdint>
#include <vector>

#include "platform/desktop/gl.h"

namespace platform::desktop {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size changed. Falls back to no multisampling when
  // the driver refuses it; returns false only when no framebuffer can be made at all.
  bool Resize(int width, int height, int samples = 4);
  void Bind() const;
  // Resolves the samples; then shows the image in the window's framebuffer...
  // at (x, y, width, height) of the window's framebuffer (origin top-left)...
  void PresentToWindow(int x, int y, int width, int height, int windowHeight);
  // ...or reads it back as tightly packed RGBA rows, top row first.
  std::vector<uint8_t> ReadPixels();

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void Release();
  void Resolve();

  GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

// Writes RGBA pixels (top row first) as a PNG; logs and returns false on failure.
bool WritePng(const char* path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform::desktop
