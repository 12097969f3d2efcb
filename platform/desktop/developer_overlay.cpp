/*
 * Frame times go into a ring of 120 values whether or not the panel is visible, so the average and
 * the graph have a history as soon as it is switched on. Drawing combines that ring with the
 * frame's render counts and the world's own figures, and changes none of them. It needs an ImGui
 * frame already begun.
 */
#include "platform/desktop/developer_overlay.h"

#include <imgui.h>

#include <algorithm>

#include "platform/scene/world.h"

namespace platform::desktop {

// next_ is the slot to overwrite. Once filled_ reaches 120, each new time replaces the oldest.
void DeveloperOverlay::AddFrameTime(float seconds) {
  frameMs_[static_cast<size_t>(next_)] = seconds * 1000.0f;
  next_ = (next_ + 1) % static_cast<int>(frameMs_.size());
  filled_ = std::min(filled_ + 1, static_cast<int>(frameMs_.size()));
}

float DeveloperOverlay::averageFrameMs() const {
  if (filled_ == 0) return 0.0f;
  float sum = 0.0f;
  // A sum needs no order, so the first filled_ slots will do: before the ring is full they are the
  // ones written so far, afterwards they are the whole ring.
  for (int i = 0; i < filled_; ++i)
    sum += frameMs_[static_cast<size_t>(i)];
  return sum / static_cast<float>(filled_);
}

void DeveloperOverlay::Draw(const World& world, const FrameStats& stats, ImFont* font) const {
  if (!visible_) return;
  if (font) ImGui::PushFont(font);
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.72f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoMove;
  if (ImGui::Begin("Developer", nullptr, flags)) {
    const float ms = averageFrameMs();
    // 16.67 ms shows as 60 fps; an empty history shows 0 rather than dividing by zero.
    ImGui::Text("frame     %.2f ms (%.0f fps)", ms, ms > 0.0f ? 1000.0f / ms : 0.0f);
    ImGui::Text("draws     %d", stats.drawCalls);
    ImGui::Text("triangles %d", stats.triangles);
    ImGui::Text("meshes    %d (+%d culled)", stats.meshInstances, stats.culled);
    ImGui::Text("particles %d  trails %d", stats.particles, stats.trails);
    ImGui::Text("ui items  %d", stats.uiElements);
    ImGui::Separator();
    ImGui::Text("objects   %d", world.objectCount());
    ImGui::Text("routines  %d", world.activeRoutineCount());
    ImGui::Text("scene     %s", world.activeScene() ? world.activeScene()->name().c_str() : "-");
    ImGui::Text("time      %.1f s  x%.2f", world.clock().time, world.clock().timeScale);
    if (filled_ > 1) {
      // This length and the 120s below repeat the size of frameMs_ and must change with it.
      float ordered[120];
      for (int i = 0; i < filled_; ++i) {
        // Unrolls the ring oldest first. With a full ring and next_ at 5, i = 0 gives (5 - 120 + 0
        // + 120) % 120 = 5, the oldest slot; without the added 120 the index would be negative.
        ordered[i] = frameMs_[static_cast<size_t>((next_ - filled_ + i + 120) % 120)];
      }
      ImGui::PlotLines("##ms", ordered, filled_, 0, nullptr, 0.0f, 40.0f, ImVec2(220, 40));
    }
  }
  // ImGui requires End even when Begin returns false, so it stays outside the if.
  ImGui::End();
  if (font) ImGui::PopFont();
}

}  // namespace platform::desktop
