/*
 * Turns mouse or touch state into pointer events once per frame, following one pointer at a time.
 * Process decides whether the pointer began, moved or ended, and calls Press, Drag and Release
 * accordingly. Press finds the targets and keeps them until Release, so a gesture stays with the
 * objects it began on even when the pointer leaves them. The interface is tested first, and the
 * scene only when nothing there was hit. Handlers share one event record, which is updated before
 * each send.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {

// The object itself or its nearest ancestor with an enabled component implementing H.
template <class H>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // A disabled handler is passed over, so the event can still reach an enabled one further up.
      if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) return &t->gameObject();
    }
  }
  return nullptr;
}

// Calls `fn` on every enabled component of `target` implementing H. Handlers may add
// components or deactivate the object, so the list is re-read on every step.
template <class H, class Fn>
void Send(GameObject* target, Fn&& fn) {
  if (!target) return;
  // Turns empty once the target is gone, which ends the loop before the target is read again.
  Ref<GameObject> alive(target);
  for (size_t i = 0; alive && i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = ComponentCast<H>(c)) fn(*h);
  }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem& EventSystem::current() {
  return World::Current().GetSystem<EventSystem>();
}

GameObject* EventSystem::RaycastInterface(const Vector2& screen) const {
  CanvasRegistry* registry = world_.FindSystem<CanvasRegistry>();
  if (!registry) return nullptr;
  registry->CollectDrawList(scratch_);
  // Back to front order read from the end, so the topmost graphic wins. A graphic that fails a
  // test lets the pointer through to those behind it.
  for (size_t i = scratch_.size(); i-- > 0;) {
    Graphic* g = scratch_[i];
    if (!g->raycastTarget) continue;
    if (!g->rectTransform().ContainsScreenPoint(screen)) continue;
    if (!CanvasGroup::Effective(g->gameObject()).blocksRaycasts) continue;
    return &g->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
  // The raycast waits until someone asks, and its answer holds until the next Process.
  if (!overKnown_) {
    overKnown_ = true;
    overUi_ = overPresent_ && RaycastInterface(overPosition_) != nullptr;
  }
  return overUi_;
}

void EventSystem::OnFrameStart() {
  Process();
  // Refilled after Process, which needs the fingers of the previous frame to tell a new touch from
  // a known one.
  knownFingers_.clear();
  for (const Touch& t : world_.input().touches())
    knownFingers_.push_back(t.fingerId);
}

void EventSystem::Process() {
  downThisFrame_ = false;
  upThisFrame_ = false;
  if (!enabled) {
    // Ends a press in progress, so its target still gets the pointer up event.
    if (held_) Release(data_.position);
    overPresent_ = false;
    overKnown_ = true;
    overUi_ = false;
    return;
  }
  const Input& in = world_.input();
  bool began = false;
  bool ended = false;
  bool present = false;
  Vector2 pos = data_.position;
  int id = -1;

  // Touches have ids from 0 up, while the mouse uses -1.
  if (held_ && data_.pointerId >= 0) {
    // Follow the finger that pressed, even if other fingers came and went.
    for (const Touch& t : in.touches()) {
      if (t.fingerId != data_.pointerId) continue;
      present = true;
      pos = t.position;
      ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }
    // A finger that vanished without an end phase is released at its last known position.
    if (!present) ended = true;
    id = data_.pointerId;
  } else if (held_) {
    pos = in.mousePosition();
    present = true;
    // The second test ends the press even if the frame with the button up event was missed.
    ended = in.GetMouseButtonUp(0) || !in.GetMouseButton(0);
  } else if (in.touchCount() > 0) {
    const Touch& t = in.GetTouch(0);
    present = true;
    pos = t.position;
    id = t.fingerId;
    const bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // Down and up within one frame arrive as a touch that ends without being seen before.
    const bool unseen =
        std::find(knownFingers_.begin(), knownFingers_.end(), t.fingerId) == knownFingers_.end();
    // A quick tap first seen as Ended sets both flags, so Press and Release run in the same frame.
    // A finger known from the previous frame that ends here sets neither.
    began = t.phase == TouchPhase::Began || (gone && unseen);
    ended = gone && began;
  } else {
    pos = in.mousePosition();
    present = true;
    began = in.GetMouseButtonDown(0);
    ended = began && in.GetMouseButtonUp(0);
  }

  overPosition_ = pos;
  overPresent_ = present;
  overKnown_ = false;
  if (began) {
    // Set before Press, whose handlers receive the id in the event data.
    data_.pointerId = id;
    Press(pos);
    if (ended) Release(pos);
    return;
  }
  if (!held_) {
    data_.position = pos;
    return;
  }
  // Movement goes out before the release, so drag handlers see the final position first.
  if (pos != data_.position) Drag(pos);
  if (ended) Release(pos);
}

void EventSystem::Press(const Vector2& position) {
  downThisFrame_ = true;
  held_ = true;
  data_.position = position;
  data_.pressPosition = position;
  data_.delta = Vector2(0.0f);
  data_.sceneHit = false;
  data_.distance = 0.0f;

  GameObject* hit = RaycastInterface(position);
  if (!hit && sceneRaycaster_) {
    if (Camera* cam = Camera::main()) {
      ScenePointerHit sh;
      if (sceneRaycaster_->Raycast(cam->ScreenPointToRay(position), sceneRayDistance, sh) &&
          sh.object) {
        hit = sh.object;
        data_.sceneHit = true;
        data_.worldPosition = sh.point;
        data_.distance = sh.distance;
      }
    }
  }
  data_.hitObject = hit;

  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  clickTarget_ = FindHandler<IPointerClickHandler>(hit);
  dragTarget_ = FindHandler<IDragHandler>(hit);
  // Without a down handler the click target stands in, so it can still receive the pointer up
  // event.
  pressed_ = down ? down : clickTarget_.get();
  data_.pressObject = pressed_.get();

  // The press selects the selectable it landed on and deselects anything else.
  GameObject* select = nullptr;
  // A press on the scene, on empty space or on a selectable that is not interactable clears the
  // selection.
  if (hit && !data_.sceneHit) {
    if (auto* s = hit->GetComponentInParent<Selectable>(); s && s->IsInteractable()) {
      select = &s->gameObject();
    }
  }
  selected_ = select;

  // Sent last, when the targets, selection and event data are all in place.
  Send<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Drag(const Vector2& position) {
  // Taken before the position is overwritten: moving from (100, 50) to (103, 50) gives (3, 0).
  data_.delta = position - data_.position;
  data_.position = position;
  Send<IDragHandler>(dragTarget_.get(), [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(const Vector2& position) {
  upThisFrame_ = true;
  held_ = false;
  data_.position = position;
  data_.pressObject = pressed_.get();

  Send<IPointerUpHandler>(pressed_.get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });

  if (GameObject* target = clickTarget_.get()) {
    GameObject* over = nullptr;
    if (!data_.sceneHit) {
      // Compares click handlers rather than the graphics hit, so pressing a button's label and
      // releasing on its background still clicks.
      over = FindHandler<IPointerClickHandler>(RaycastInterface(position));
    } else if (sceneRaycaster_) {
      // A scene press clicks when the release still hits the same object.
      if (Camera* cam = Camera::main()) {
        ScenePointerHit sh;
        if (sceneRaycaster_->Raycast(cam->ScreenPointToRay(position), sceneRayDistance, sh)) {
          over = FindHandler<IPointerClickHandler>(sh.object);
        }
      }
    }
    if (over == target) {
      Send<IPointerClickHandler>(target,
                                 [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
  }
  // Forgotten only after the events are sent. The id returns to -1, the value that stands for the
  // mouse.
  pressed_ = nullptr;
  clickTarget_ = nullptr;
  dragTarget_ = nullptr;
  data_.pressObject = nullptr;
  data_.pointerId = -1;
}

}  // namespace platform
