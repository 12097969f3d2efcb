#pragma once
// The colour markup stored interface strings use: `<color=red>AXE</color>` or
// `<color=#ff8800>` / `<color=#ff8800cc>`, nestable. Parsing splits a text into runs of one
// colour each, with the tags taken out; anything that is not a well-formed colour tag
// stays as written, so a stray `<` shows as itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace platform {

class RichText {
 public:
  struct Run {
    std::string text;
    Vector4 color{1.0f};
  };
  // Runs of `text`, untagged parts in `base`; a tag's alpha is multiplied by the base's
  // (so a fading label fades its coloured words too). Empty runs are left out.
  static std::vector<Run> Parse(std::string_view text, const Vector4& base);
  // The text as shown, tags taken out.
  static std::string Strip(std::string_view text);
  // Whether the text holds any colour tag at all (the common case is plain text).
  static bool HasTags(std::string_view text);
  // A colour name ("red", "white", ...) or #RRGGBB / #RRGGBBAA.
  static std::optional<Vector4> ColorNamed(std::string_view name);
};

}  // namespace platform
