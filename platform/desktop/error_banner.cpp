/*
 * Draws a band along the top of the window, with a coloured title above wrapped text, both scaled
 * to the window's width. Nothing is kept between calls, so it has to be called in every ImGui
 * frame that should show the banner, and empty text shows none. The styles and font pushed here
 * are popped again, leaving the rest of the interface unchanged.
 */
#include "platform/desktop/error_banner.h"

#include <imgui.h>

#include <algorithm>

namespace platform::desktop {

void ErrorBanner::Draw(const std::string& title, const std::string& text, int width, ImFont* font) {
  if (text.empty()) return;
  if (font) ImGui::PushFont(font);
  // The overlay font is drawn for a 540 pixel wide column; larger windows scale it up.
  const float scale = 1.25f * std::clamp(static_cast<float>(width) / 540.0f, 1.0f, 3.0f);
  // A width of 1080 gives a scale of 2.5 and a margin of 15; the clamp holds from 540 down and
  // from 1620 up.
  const float margin = 6.0f * scale;
  ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Always);
  // The height follows the text (0: fit that axis).
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) - 2.0f * margin, 0.0f),
                           ImGuiCond_Always);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(kFill[0], kFill[1], kFill[2], 255));
  ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(255, 210, 120, 255));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin * 1.5f, margin * 1.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 2.0f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("##error-banner", nullptr, flags)) {
    // Applies to the current window, so it has to follow Begin.
    ImGui::SetWindowFontScale(scale);
    ImGui::PushTextWrapPos(0.0f);  // at the band's right edge
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 220, 130, 255));
    ImGui::TextUnformatted(title.c_str());
    ImGui::PopStyleColor();
    ImGui::Spacing();
    // Taken literally, so a % in the message is not read as a format.
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
  }
  ImGui::End();
  // These counts must match the pushes above: two style variables and two colours.
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(2);
  if (font) ImGui::PopFont();
}

}  // namespace platform::desktop
