#pragma once
// Scripted touches for window runs: each line `FRAME down|move|up X Y` puts one finger
// event into the window's input at the start of that frame (frames count from 1; X and Y
// in window pixels from the top-left corner). Blank lines and `#` comments are skipped.
// Used to press the interface in a real window (under Xvfb) from tests.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct TouchStep {
  enum class Kind { Down, Move, Up };
  int frame = 1;
  Kind kind = Kind::Down;
  float x = 0.0f;
  float y = 0.0f;
};

// Far larger than any script a test writes.
constexpr std::size_t kMaxTouchScriptBytes = 4u << 20;

// False with `error` naming the file (and the line, for a line it cannot read) when the
// script is missing, not a regular file, larger than the limit or not in the format.
bool LoadTouchScript(const std::filesystem::path& file, std::vector<TouchStep>& steps,
                     std::string& error);

}  // namespace app
