/*
 * Keeps two framebuffers of the same size: one to draw into, with colour and depth and several
 * samples if possible, and a plain colour one that the samples are resolved into. Resize must
 * succeed before anything is drawn; presenting and reading back both resolve first and then work
 * from the plain copy. WritePng is separate from the target and turns such a read-back image into
 * a file.
 */
#include "platform/desktop/render_target.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/debug_log.h"

namespace platform::desktop {

namespace {

bool Complete() {
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

RenderTarget::~RenderTarget() {
  Release();
}

// Zeroes the sizes along with the names, so the next Resize can't mistake the old size for a match
// and builds everything again. Needs the GL context to be current.
void RenderTarget::Release() {
  GLuint fbos[] = {drawFbo_, resolveFbo_};
  GLuint rbs[] = {drawColor_, drawDepth_, resolveColor_};
  for (GLuint f : fbos) {
    if (f) glDeleteFramebuffers(1, &f);
  }
  for (GLuint r : rbs) {
    if (r) glDeleteRenderbuffers(1, &r);
  }
  drawFbo_ = drawColor_ = drawDepth_ = resolveFbo_ = resolveColor_ = 0;
  width_ = height_ = samples_ = 0;
}

bool RenderTarget::Resize(int width, int height, int samples) {
  if (width <= 0 || height <= 0) return false;
  // An unchanged size returns here without touching the framebuffer binding, which is why a caller
  // binds the target itself before drawing.
  if (width == width_ && height == height_ && drawFbo_) return true;
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(samples, static_cast<int>(maxSamples));

  glGenFramebuffers(1, &resolveFbo_);
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  if (!Complete()) {
    DebugLog::LogError("renderer: cannot create a " + std::to_string(width) + "x" +
                       std::to_string(height) + " framebuffer");
    Release();
    return false;
  }

  // Tries the wanted count, then 0, then stops: with 4 samples the attempts are 4 and 0. Colour
  // and depth use the same count in each attempt, since a framebuffer whose attachments differ in
  // samples is incomplete.
  for (int attempt = samples; attempt >= 0; attempt = attempt > 1 ? 0 : -1) {
    glGenFramebuffers(1, &drawFbo_);
    glGenRenderbuffers(1, &drawColor_);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, attempt, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, attempt, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    if (Complete()) {
      samples_ = attempt;
      break;
    }
    DebugLog::LogWarning("renderer: a framebuffer with " + std::to_string(attempt) +
                         " samples is not supported, trying fewer");
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteRenderbuffers(1, &drawColor_);
    glDeleteRenderbuffers(1, &drawDepth_);
    drawFbo_ = drawColor_ = drawDepth_ = 0;
  }
  if (!drawFbo_) {
    Release();
    return false;
  }
  // The size is recorded only once both framebuffers are complete, so a failed attempt is retried
  // on the next call.
  width_ = width;
  height_ = height;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  return true;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void RenderTarget::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // A blit from a multisampled buffer can't scale, so this one copies at equal size and any
  // stretching is left to the blit in PresentToWindow.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::PresentToWindow(int x, int y, int width, int height, int windowHeight) {
  if (!drawFbo_) return;
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // GL counts window rows from the bottom, while y counts from the top. With a window 900 high, y
  // = 100 and height = 600, the image's lower edge is at 900 - 700 = 200.
  const int bottom = windowHeight - (y + height);
  glBlitFramebuffer(0, 0, width_, height_, x, bottom, x + width, bottom + height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> RenderTarget::ReadPixels() {
  std::vector<uint8_t> rows;
  if (!drawFbo_) return rows;
  Resolve();
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> flipped(stride * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL reads bottom row first.
  rows.resize(flipped.size());
  // Output row y comes from GL row height_ - 1 - y: in an image 3 rows high, row 0 is copied from
  // GL row 2.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(flipped.begin() +
                    static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(height_ - 1 - y)),
                stride,
                rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)));
  }
  // Starts at the first alpha byte and steps a pixel at a time, making the image opaque whatever
  // alpha the blending left.
  for (size_t i = 3; i < rows.size(); i += 4)
    rows[i] = 255;
  return rows;
}

bool WritePng(const char* path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    DebugLog::LogError(std::string("screenshot: no image to write to ") + path);
    return false;
  }
  std::vector<unsigned char> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // The whole PNG is built in memory before the file is opened, so an encoding failure leaves an
  // existing file as it was.
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    DebugLog::LogError(std::string("screenshot: the image could not be encoded for ") + path);
    return false;
  }
  // Every step is checked: a full disk or a device in the file's place is an error, never
  // a reported success.
  struct stat st {};
  // A path that does not exist fails stat and goes on to open, which creates it.
  if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    DebugLog::LogError(std::string("screenshot: ") + path + " is not a regular file");
    return false;
  }
  // O_NONBLOCK keeps the open from waiting for a reader if the path turns out to be a pipe.
  const int fd =
      ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    DebugLog::LogError(std::string("screenshot: cannot write ") + path + ": " +
                       std::strerror(errno));
    return false;
  }
  size_t written = 0;
  bool ok = true;
  while (ok && written < png.size()) {
    const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
    // An interrupted write is repeated from the same place. A short write moves on by n bytes, and
    // a result of 0 counts as failure, so the loop can't spin without progress.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<size_t>(n);
  }
  // Some disk errors show up only when the data is flushed, after every write has been accepted.
  if (ok) ok = ::fsync(fd) == 0;
  const int writeErrno = errno;
  if (::close(fd) != 0 && ok) ok = false;
  if (!ok) {
    DebugLog::LogError(std::string("screenshot: cannot write ") + path + ": " +
                       std::strerror(writeErrno != 0 ? writeErrno : errno));
    return false;
  }
  return true;
}

}  // namespace platform::desktop
