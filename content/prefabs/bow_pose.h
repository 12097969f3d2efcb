#pragma once
// Shapes the archer's bow from its animator each frame: how far the string is drawn (the
// pull clip draws it, the release clip lets it snap back), the limbs bending with the
// draw, and the nocking point travelling back with the string. The bow's frame has Y up
// along the limbs and Z toward the target; the grip is its origin.

#include "platform/animation/animator.h"
#include "platform/scene/component.h"

namespace content {

class BowPose : public platform::Component {
 public:
  struct Parts {
    platform::Animator* animator = nullptr;
    // Unit boxes stretched between their two points.
    platform::Transform* upperLimbInner = nullptr;
    platform::Transform* upperLimbOuter = nullptr;
    platform::Transform* lowerLimbInner = nullptr;
    platform::Transform* lowerLimbOuter = nullptr;
    platform::Transform* upperString = nullptr;
    platform::Transform* lowerString = nullptr;
    // Where the string is held; the nocked arrow rides on it.
    platform::Transform* nock = nullptr;
  };
  void SetParts(const Parts& parts) { parts_ = parts; }

  // 0 at rest, 1 at full draw.
  float Draw() const { return draw_; }
  // How far the nocking point travels behind the braced string at full draw.
  static constexpr float kDrawLength = 0.42f;
  static constexpr float kBraceDepth = 0.15f;
  static constexpr float kHalfLength = 0.56f;

  // Puts every part where `draw` puts it (also used by the template at build time).
  void Apply(float draw);

 protected:
  void LateUpdate() override;

 private:
  float DrawFromAnimator() const;
  Parts parts_;
  float draw_ = -1.0f;
};

}  // namespace content
