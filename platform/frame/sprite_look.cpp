#include "platform/frame/sprite_look.h"

#include <cctype>

namespace platform {
namespace {

bool Has(const std::string& lower, const char* word) {
  return lower.find(word) != std::string::npos;
}

}  // namespace

SpriteLook SpriteLook::ForName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SpriteLook look;
  // "round" must be the whole name: as a part it would also match "background", which instead gets
  // the default rounded corners.
  if (Has(lower, "circle") || Has(lower, "dot") || Has(lower, "knob") || lower == "round") {
    look.round = true;
  } else if (Has(lower, "pill")) {
    look.cornerRadius = 1.0e4f;  // clamped to half the height: fully round ends
  } else if (Has(lower, "square") || Has(lower, "white") || Has(lower, "fill")) {
    look.cornerRadius = 0.0f;
  } else {
    look.cornerRadius = 28.0f;
  }
  return look;
}

}  // namespace platform
