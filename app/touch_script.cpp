#include "app/touch_script.h"

#include <sstream>

#include "platform/storage/json_text.h"

namespace app {

bool LoadTouchScript(const std::filesystem::path& file, std::vector<TouchStep>& steps,
                     std::string& error) {
  // Read as every other file the game reads: a regular file only (never a FIFO that
  // blocks the start, a device read for ever or a folder), up to a size limit.
  const platform::JsonText::FileText read =
      platform::JsonText::ReadFile(file, kMaxTouchScriptBytes);
  if (read.problem != platform::JsonText::FileProblem::None) {
    error = file.string() + ": cannot be read (" + read.error + ")";
    return false;
  }
  std::istringstream in(read.text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    TouchStep step;
    std::string kind;
    if (!(words >> step.frame)) {
      if (words.eof() && line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = file.string() + ":" + std::to_string(number) + ": expected a frame number";
      return false;
    }
    std::string rest;
    if (!(words >> kind >> step.x >> step.y) || (words >> rest) || step.frame < 1) {
      error = file.string() + ":" + std::to_string(number) +
              ": expected 'FRAME down|move|up X Y' with a frame of 1 or more";
      return false;
    }
    if (kind == "down") {
      step.kind = TouchStep::Kind::Down;
    } else if (kind == "move") {
      step.kind = TouchStep::Kind::Move;
    } else if (kind == "up") {
      step.kind = TouchStep::Kind::Up;
    } else {
      error = file.string() + ":" + std::to_string(number) + ": unknown touch '" + kind + "'";
      return false;
    }
    steps.push_back(step);
  }
  return true;
}

}  // namespace app
