/*
 * Runs an endless hint loop in a coroutine started on enable. Awake must come first, since it
 * captures the hand's resting scale and derives the enlarged one that the loop moves between. Each
 * pass queues one aim sweep, waits it out, then fades the hand out and back in.
 */
#include "game/ui/aiming_button_animation.h"

#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

using platform::Tweens;
using platform::Vector3;

void AimingButtonAnimation::Awake() {
  aimTransform = aim ? &aim->gameObject() : nullptr;
  handTransform = hand ? &hand->gameObject() : nullptr;
  if (platform::GameObject* h = handTransform.get()) handStartScale = h->transform().localScale();
  handTargetScale = handStartScale * handMaxScale;
}

void AimingButtonAnimation::OnEnable() {
  if (aimTransform && handTransform) StartRoutine(Move());
}

void AimingButtonAnimation::HandTo(const Vector3& scale, float alpha) {
  platform::Image* h = hand.get();
  if (!h) return;
  Tweens::Fade(*h, alpha, handDoFadeTime);
  Tweens::Scale(h->transform(), scale, handDoFadeTime);
}

platform::Routine AimingButtonAnimation::Move() {
  if (platform::Image* h = hand.get()) {
    h->transform().SetLocalScale(handTargetScale);
    h->color.a = 0.0f;
  }
  HandTo(handStartScale, 1.0f);
  co_await platform::WaitForSeconds(handDoFadeTime);
  for (;;) {
    if (platform::GameObject* a = aimTransform.get()) {
      platform::Transform& t = a->transform();
      // The six moves take 1 + 2 + 1 times moveTime across and the same vertically, 8 in all, or
      // 2.4 s at 0.3. The crossings cover twice the distance in twice the time.
      Tweens::NewSequence()
          .Append(Tweens::LocalMove(t, Vector3(distance, 0.0f, 0.0f), moveTime))
          .Append(Tweens::LocalMove(t, Vector3(-distance, 0.0f, 0.0f), 2.0f * moveTime))
          .Append(Tweens::LocalMove(t, Vector3(0.0f), moveTime))
          .Append(Tweens::LocalMove(t, Vector3(0.0f, distance, 0.0f), moveTime))
          .Append(Tweens::LocalMove(t, Vector3(0.0f, -distance, 0.0f), 2.0f * moveTime))
          .Append(Tweens::LocalMove(t, Vector3(0.0f), moveTime));
    }
    // Matches the length of the queued sweep, and still suspends the loop when the aim object is
    // gone.
    co_await platform::WaitForSeconds(8.0f * moveTime);
    HandTo(handTargetScale, 0.0f);
    co_await platform::WaitForSeconds(handDoFadeTime);
    co_await platform::WaitForSeconds(handHidedTime);
    HandTo(handStartScale, 1.0f);
    co_await platform::WaitForSeconds(handDoFadeTime);
  }
}
