/*
 * Turns the position a hit came from into a lit screen edge that fades out. ShowFrom takes the
 * main camera's position and right vector, SideOf picks the side, and Show starts the timer that
 * Update drains. Alpha derives the fade from that timer, and Apply writes it to both edge objects.
 */
#include "game/ui/hurt_edge_flash.h"

#include <algorithm>
#include <cmath>

#include "game/player/player.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"

namespace {
// Sideways share of the horizontal direction to the shooter beyond which one edge lights:
// about 7 degrees off the view's axis, so that even a shooter inside a portrait view (about
// 17 degrees to either side) shows its side.
constexpr float kSideShare = 0.12f;
}  // namespace

void HurtEdgeFlash::SetParts(platform::GameObject* leftEdge, platform::GameObject* rightEdge) {
  _leftEdge = leftEdge;
  _rightEdge = rightEdge;
  Apply(0.0f);
}

void HurtEdgeFlash::Start() {
  // The player is looked up once, so one must exist by the time Start runs for hits to be heard.
  if (Player* player = Player::Instance())
    player->OnHitFrom.Subscribe(this, [this](platform::Vector3 from) { ShowFrom(from); });
}

// Flattens both vectors to the ground plane and compares their cosine with kSideShare. With the
// eye at the origin and right along +x, a shot from (3, 4, 4) gives 3 / 5 = 0.6, so Right; one
// from (0.5, 0, 10) gives about 0.05, so Both.
HurtEdgeFlash::Side HurtEdgeFlash::SideOf(const platform::Vector3& eye,
                                          const platform::Vector3& right,
                                          const platform::Vector3& from) {
  platform::Vector3 to = from - eye;
  to.y = 0.0f;
  platform::Vector3 flatRight = right;
  flatRight.y = 0.0f;
  const float length = std::hypot(to.x, to.z);
  const float rightLength = std::hypot(flatRight.x, flatRight.z);
  // A shooter straight above or below, or a vertical right vector, has no horizontal direction,
  // and dividing by its length would fail.
  if (length < 1e-4f || rightLength < 1e-4f) return Side::Both;
  const float share = (to.x * flatRight.x + to.z * flatRight.z) / (length * rightLength);
  if (share > kSideShare) return Side::Right;
  if (share < -kSideShare) return Side::Left;
  return Side::Both;
}

void HurtEdgeFlash::ShowFrom(const platform::Vector3& from) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) {
    Show(Side::Both);
    return;
  }
  const platform::Transform& view = camera->transform();
  Show(SideOf(view.position(), view.right(), from));
}

void HurtEdgeFlash::Show(Side side) {
  _shown = side;
  _left = side == Side::None ? 0.0f : showTime;
  Apply(Alpha());
}

float HurtEdgeFlash::Alpha() const {
  if (_shown == Side::None || showTime <= 0.0f) return 0.0f;
  return std::clamp(_left / showTime, 0.0f, 1.0f);
}

void HurtEdgeFlash::Apply(float alpha) {
  const bool left = _shown == Side::Left || _shown == Side::Both;
  const bool right = _shown == Side::Right || _shown == Side::Both;
  for (auto [edge, lit] : {std::pair{_leftEdge.get(), left}, std::pair{_rightEdge.get(), right}}) {
    if (!edge) continue;
    edge->SetActive(lit && alpha > 0.0f);
    if (auto* group = edge->GetComponent<platform::CanvasGroup>()) group->alpha = alpha;
  }
}

void HurtEdgeFlash::Update() {
  if (_shown == Side::None) return;
  _left -= world().clock().deltaTime;
  // Cleared before Apply, so that Alpha returns 0 and both edges are switched off in this same
  // frame.
  if (_left <= 0.0f) _shown = Side::None;
  Apply(Alpha());
}
