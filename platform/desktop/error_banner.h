#pragma once
// A band across the top of the game area that shows a developer what went wrong (a content
// file that was refused), wrapped to the width and large enough to read on a phone held
// upright. Drawn in the current ImGui frame.

#include <string>

struct ImFont;

namespace platform::desktop {

class ErrorBanner {
 public:
  // The band's fill, which tests look for in screenshots.
  static constexpr unsigned char kFill[3] = {150, 24, 24};

  // Nothing is drawn for an empty `text`. `width` is the game area's width in pixels.
  static void Draw(const std::string& title, const std::string& text, int width, ImFont* font);
};

}  // namespace platform::desktop
