/*
 * Runs each frame through one offscreen target: the 3D scene first, then the interface and the
 * overlay together in a single ImGui pass over it. Initialize comes first, as it loads the fonts
 * and builds the shaders; Present and ReadPixels then use the image Render left in target_. Counts
 * build up in stats_ and reach finished_ only near the end, so a frame that stops early keeps the
 * last full counts.
 */
#include "platform/desktop/frame_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>
#include <string>

#include "platform/core/debug_log.h"

namespace platform::desktop {

bool FrameRenderer::Initialize() {
  painter_.LoadFonts();
  const bool checking = ShaderProgram::EnableEsSubsetCheck();
  if (!scene_.Initialize()) return false;
  if (checking) {
    DebugLog::Log("renderer: shader bodies checked as GLSL ES 3.00, " +
                  std::to_string(ShaderProgram::esSubsetViolations()) + " outside it");
  }
  return true;
}

void FrameRenderer::Render(const RenderFrame& scene, const UiDrawList& ui, int width, int height,
                           const std::function<void()>& overlay) {
  stats_ = FrameStats{};
  if (!target_.Resize(width, height)) return;
  target_.Bind();
  scene_.Draw(scene, width, height, stats_);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The interface is laid out in framebuffer pixels, whatever the window's scale.
  ImGuiIO& io = ImGui::GetIO();
  // Set after the SDL backend's NewFrame, which writes the window's own size here, and before
  // ImGui::NewFrame, which reads it.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();
  painter_.Paint(ui, *ImGui::GetBackgroundDrawList());
  stats_.uiElements = static_cast<int>(ui.items.size());
  if (overlay) overlay();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  for (int i = 0; i < data->CmdListsCount; ++i) {
    const ImDrawList* list = data->CmdLists[i];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (!cmd.UserCallback) ++stats_.drawCalls;
    }
    stats_.triangles += list->IdxBuffer.Size / 3;
  }
  target_.Bind();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  finished_ = stats_;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    ++glErrors_;
    // Maps 0x0500 to bit 0 and 0x0506 to bit 6, so a kind that repeats is counted again but logged
    // once.
    const unsigned bit = 1u << ((error - GL_INVALID_ENUM) & 15u);
    if (loggedErrors_ & bit) continue;
    loggedErrors_ |= bit;
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%04x", static_cast<unsigned>(error));
    DebugLog::LogWarning(std::string("renderer: GL error ") + hex + " during a frame");
  }
}

}  // namespace platform::desktop
