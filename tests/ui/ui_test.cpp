/*
 * Runs a small world frame by frame on scripted touches and mouse states and checks how the
 * interface answers: clicks, selection, hit tests, draw order, placement, layout and drop-down
 * lists. The fixture builds the world, its input driver and one canvas anew for each test, and its
 * helpers add elements and play presses. Input is scripted against frame numbers, so it has to be
 * queued before the frame it names is run. Results are then read back from the components, the
 * event system or counters bumped by subscribed callbacks. Within a test the elements, selection
 * and counters carry over, so later expectations depend on the earlier steps having run in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scripted_input_driver.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

// A 1080x1920 screen with one canvas; elements are placed from the screen centre.
class UiTest : public ::testing::Test {
 protected:
  // Has to stay the first member: the initialisers of canvasObject, canvas and events below call
  // into it, and members are initialised in the order of declaration.
  World world;
  ScriptedInputDriver input;
  GameObject* canvasObject = world.CreateGameObject("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  EventSystem& events = world.GetSystem<EventSystem>();

  UiTest() {
    canvasObject->AddComponent<RectTransform>();
    world.SetInputDriver(&input);
  }

  // Builds an element with a rect and an Image, which gives it something to draw and to be hit.
  // Without a parent it goes under the fixture's canvas, as the last sibling so far, and therefore
  // above the elements made before it.
  GameObject* Element(const std::string& name, Vector2 offset, Vector2 size,
                      Transform* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, parent ? parent : &canvasObject->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  Button* MakeButton(const std::string& name, Vector2 offset, Transform* parent = nullptr) {
    return Element(name, offset, Vector2(200, 100), parent)->AddComponent<Button>();
  }
  // Turns an offset from the centre into screen pixels with y pointing up: (50, 20) becomes (590,
  // 980). It holds only while the screen is 1080x1920.
  static Vector2 Screen(Vector2 offset) { return Vector2(540, 960) + offset; }

  // A tap: down on the next frame, up one frame later; runs both frames.
  void Tap(Vector2 at) { Drag(at, at); }
  void Drag(Vector2 from, Vector2 to) {
    // The next frame to run. The press lands there and the release on the one after, so
    // RunFrames(2) uses up exactly what was queued and the next call can start from the new frame
    // count.
    const int64_t f = world.clock().frameCount + 1;
    input.TouchAt(f, 0, from, TouchPhase::Began);
    input.TouchAt(f + 1, 0, to, TouchPhase::Ended);
    world.RunFrames(2);
  }
};

TEST_F(UiTest, ButtonClicksOnReleaseInsideWhileInteractable) {
  Button* b = MakeButton("Play", Vector2(0, 0));
  std::vector<int> calls;
  b->onClick.Subscribe([&] { calls.push_back(1); });
  b->onClick.Subscribe([&] { calls.push_back(2); });

  Tap(Screen(Vector2(50, 20)));
  ASSERT_EQ(calls, (std::vector<int>{1, 2})) << "listeners in the order they were added";

  // The button is 200 wide around x = 540, so it spans 440 to 640, and the release at x = 940 is
  // well outside.
  Drag(Screen(Vector2(0, 0)), Screen(Vector2(400, 0)));
  EXPECT_EQ(calls.size(), 2u) << "released outside: no click";

  Drag(Screen(Vector2(400, 0)), Screen(Vector2(0, 0)));
  EXPECT_EQ(calls.size(), 2u) << "pressed outside: no click";

  // A touch that goes down and up between two frames still clicks, once.
  input.At(world.clock().frameCount + 1, [](Input& in) {
    // Both phases arrive for the same finger within one frame, so a driver or button that looked
    // only at the finger's last state would miss the press.
    in.SetTouch({3, Vector2(540, 960), Vector2(0.0f), TouchPhase::Began});
    in.SetTouch({3, Vector2(540, 960), Vector2(0.0f), TouchPhase::Ended});
  });
  world.RunFrames(2);
  // One click reaches both listeners, so the count goes from 2 to 4.
  ASSERT_EQ(calls.size(), 4u);
  // Back to two entries, so that the checks below can go on comparing with 2.
  calls.resize(2);

  b->SetInteractable(false);
  Tap(Screen(Vector2(0, 0)));
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(b->targetGraphic()->tint(), b->colors.disabled);
  // Press called from code obeys the interactable flag as well, not only presses that come from
  // the pointer.
  b->Press();
  EXPECT_EQ(calls.size(), 2u);

  b->SetInteractable(true);
  // The group sits on the canvas object and not on the button, so this also shows that a group
  // reaches down to its descendants.
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(Screen(Vector2(0, 0)));
  EXPECT_EQ(calls.size(), 2u) << "a non-interactable group switches its buttons off";
  group->interactable = true;
  Tap(Screen(Vector2(0, 0)));
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UiTest, CanvasGroupDecidesWhetherPressesGoThrough) {
  Button* below = MakeButton("Below", Vector2(0, 0));
  int clicks = 0;
  below->onClick.Subscribe([&] { ++clicks; });
  // Covers the whole screen and is created after the button, so it lies on top and is the first
  // candidate for every hit.
  GameObject* overlay = Element("Overlay", Vector2(0, 0), Vector2(1080, 1920));
  auto* group = overlay->AddComponent<CanvasGroup>();

  struct Case {
    float alpha;
    bool blocks;
    int clicksAfter;
  };
  // clicksAfter is a running total over the cases. Only blocksRaycasts matters: a fully
  // transparent overlay still swallows the press when it blocks, and an opaque one lets it through
  // when it does not, taking the total from 0 to 1 and then to 2.
  const Case cases[] = {{1.0f, true, 0}, {0.0f, true, 0}, {0.0f, false, 1}, {1.0f, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " blocks " << c.blocks);
    group->alpha = c.alpha;
    group->blocksRaycasts = c.blocks;
    Tap(Screen(Vector2(0, 0)));
    EXPECT_EQ(clicks, c.clicksAfter);
    EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))),
              c.blocks ? overlay : &below->gameObject());
  }
  // Nested groups multiply alpha and combine flags, up to one that ignores its parents.
  GameObject* inner = Element("Inner", Vector2(0, 0), Vector2(10, 10), &overlay->transform());
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  // The inner group's own flag is left on, so the false read below can only come from the outer
  // group. The alphas give 0.5 * 0.5 = 0.25.
  group->interactable = false;
  CanvasGroupState s = CanvasGroup::Effective(*inner);
  EXPECT_FLOAT_EQ(s.alpha, 0.25f);
  EXPECT_FALSE(s.interactable);
  EXPECT_FLOAT_EQ(inner->GetComponent<Image>()->drawColor().a, 0.25f);
  // Cuts off the outer group, leaving the inner one's own values: alpha 0.5 and interactable.
  innerGroup->ignoreParentGroups = true;
  s = CanvasGroup::Effective(*inner);
  EXPECT_FLOAT_EQ(s.alpha, 0.5f);
  EXPECT_TRUE(s.interactable);
}

TEST_F(UiTest, SelectedElementFollowsPressesAndPointerDownIsPerFrame) {
  Button* a = MakeButton("A", Vector2(0, 300));
  Button* b = MakeButton("B", Vector2(0, -300));
  Button* off = MakeButton("Off", Vector2(300, 0));
  off->SetInteractable(false);
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);

  // The press goes down on frame f, is held through f + 1 with no new input, and is lifted on f +
  // 2. That release can be queued late because only two frames have run by then.
  const int64_t f = world.clock().frameCount + 1;
  input.TouchAt(f, 0, Screen(Vector2(0, 300)), TouchPhase::Began);
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(events.pointerDownThisFrame());
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_EQ(events.currentSelectedGameObject(), &a->gameObject());
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(events.pointerDownThisFrame()) << "only on the frame it went down";
  EXPECT_TRUE(events.pointerHeld());
  input.TouchAt(f + 2, 0, Screen(Vector2(0, 300)), TouchPhase::Ended);
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(events.pointerUpThisFrame());

  Tap(Screen(Vector2(0, -300)));
  EXPECT_EQ(events.currentSelectedGameObject(), &b->gameObject());
  // B is still selected here, so the null below shows that pressing a disabled button clears the
  // selection and does not just leave it unchanged.
  Tap(Screen(Vector2(300, 0)));
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr) << "a disabled button can't be selected";
  // Selects B again first, otherwise the press on the empty spot at (140, 160) would have no
  // selection to clear.
  Tap(Screen(Vector2(0, -300)));
  Tap(Screen(Vector2(-400, -800)));
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr) << "a press on nothing deselects";
  EXPECT_FALSE(events.IsPointerOverGameObject());

  // The mouse acts as the pointer when no finger is down.
  input.MouseAt(world.clock().frameCount + 1, 0, true, Screen(Vector2(0, 300)));
  input.MouseAt(world.clock().frameCount + 2, 0, false, Screen(Vector2(0, 300)));
  int clicks = 0;
  // Subscribed after A's earlier touch, so only the mouse click is counted.
  a->onClick.Subscribe([&] { ++clicks; });
  world.RunFrames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events.currentSelectedGameObject(), &a->gameObject());
}

// The pointer's place is taken at the frame start; the interface under it is hit-tested
// when someone asks (once a frame), so a frame where nobody asks costs no hit test.
TEST_F(UiTest, PointerOverTheInterfaceIsAnsweredForTheInterfaceAsItIsWhenAsked) {
  Button* a = MakeButton("A", Vector2(0, 300));
  // The button is up, so the mouse merely hovers over A and no press is involved.
  input.MouseAt(world.clock().frameCount + 1, 0, false, Screen(Vector2(0, 300)));
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(events.IsPointerOverGameObject());
  // Asked again in the same frame: the same answer, even with the button gone meanwhile.
  a->gameObject().SetActive(false);
  // The first question in a frame fixes the answer for the rest of it, so callers within one frame
  // can't disagree. The deactivation shows up only after the next frame has started.
  EXPECT_TRUE(events.IsPointerOverGameObject());
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(events.IsPointerOverGameObject());
  // Back before anyone asks in this frame: the answer is for the interface now.
  world.Frame(1.0f / 60.0f);
  // Switched on after the frame has run but before the first question, so a hit test made at the
  // frame start would still answer false here.
  a->gameObject().SetActive(true);
  EXPECT_TRUE(events.IsPointerOverGameObject());
  // Input off: never over anything.
  events.enabled = false;
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(events.IsPointerOverGameObject());
  events.enabled = true;
}

TEST_F(UiTest, SortingAndSiblingOrderDecideDrawingAndHits) {
  Button* first = MakeButton("First", Vector2(0, 0));
  Button* second = MakeButton("Second", Vector2(0, 0));
  // With equal places and the same canvas, the later sibling wins the hit. SetAsLastSibling below
  // reverses this without moving either button.
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), &second->gameObject());
  first->transform().SetAsLastSibling();
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), &first->gameObject());

  GameObject* popupRoot = world.CreateGameObject("Popup Canvas");
  auto* popup = popupRoot->AddComponent<Canvas>();
  // Canvases are compared by sorting order before siblings count, so 10 puts the whole popup above
  // the fixture's canvas, whose order is left at its default, and -1 puts it below.
  popup->sortingOrder = 10;
  GameObject* cover = Element("Cover", Vector2(0, 0), Vector2(300, 300), &popupRoot->transform());
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), cover);
  popup->sortingOrder = -1;
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), &first->gameObject());

  std::vector<Graphic*> list;
  world.GetSystem<CanvasRegistry>().CollectDrawList(list);
  // The list runs from back to front, the reverse of the order in which hits are tried: the
  // popup's cover at -1, then Second, then First, which was moved to the end.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(&list[0]->gameObject(), cover);
  EXPECT_EQ(&list[1]->gameObject(), &second->gameObject());
  EXPECT_EQ(&list[2]->gameObject(), &first->gameObject());

  // A nested canvas draws in place unless it overrides the sorting.
  GameObject* nestedRoot = world.CreateGameObject("Window", &canvasObject->transform());
  auto* nested = nestedRoot->AddComponent<Canvas>();
  GameObject* dialog = Element("Dialog", Vector2(0, 0), Vector2(50, 50), &nestedRoot->transform());
  // Puts First after Window among the siblings. As the nested canvas does not override the sorting
  // yet, its dialog counts at Window's place and lies under First.
  first->transform().SetAsLastSibling();
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), &first->gameObject());
  // From here the nested canvas is sorted by its own order, so 5 lifts the dialog above First
  // whatever the siblings say.
  nested->overrideSorting = true;
  nested->sortingOrder = 5;
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), dialog);
  world.GetSystem<CanvasRegistry>().CollectDrawList(list);
  EXPECT_EQ(&list.back()->gameObject(), dialog);
  // Takes the dialog out of the way, so that the last check is between the label and First alone.
  nested->SetEnabled(false);

  // A text that does not take hits never hides what is under it.
  GameObject* label = world.CreateGameObject("Label", &canvasObject->transform());
  // Large enough to cover the tapped point, and created last, so it would win the hit if texts
  // took hits.
  label->AddComponent<Text>("Level 3")->rectTransform().sizeDelta = Vector2(1000, 1000);
  EXPECT_EQ(events.RaycastInterface(Screen(Vector2(0, 0))), &first->gameObject());
}

TEST_F(UiTest, RectPlacementAndCanvasScale) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // Rects are given as left, bottom, width, height with y up. In the second case the anchor is at
  // (0, 1920), the margin moves the pivot to (20, 1900), and a top pivot puts the bottom at 1900 -
  // 50 = 1850. In the third the anchors span 1080, so a size of -20 leaves 1060, and centring that
  // on 540 starts it at 10.
  const Case cases[] = {
      // centred 200x100
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      // top-left corner, pivot top-left, 20 px margin
      {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}, {20, 1850, 100, 50}},
      // stretched across the bottom with 10 px insets, 80 high
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 80}, {10, 0, 1060, 80}},
      // full stretch
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
  };
  GameObject* go = world.CreateGameObject("Placed", &canvasObject->transform());
  auto* rt = go->AddComponent<RectTransform>();
  for (const Case& c : cases) {
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    const Rect r = rt->canvasRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
  // Children sit in their parent's rect; the object's scale grows it about the pivot.
  rt->SetAnchor(Vector2(0.5f));
  // Resets the rect left by the last case to 200x200 in the middle, so its left edge is at 540 -
  // 100 = 440, where the child's corner anchor and pivot also put the child.
  rt->pivot = Vector2(0.5f);
  rt->anchoredPosition = Vector2(0.0f);
  rt->sizeDelta = Vector2(200, 200);
  GameObject* child = world.CreateGameObject("Child", &go->transform());
  auto* crt = child->AddComponent<RectTransform>();
  crt->SetAnchor(Vector2(0.0f));
  crt->pivot = Vector2(0.0f);
  crt->sizeDelta = Vector2(10, 10);
  EXPECT_NEAR(crt->canvasRect().x, 440.0f, 1e-3f);
  // Doubled about its central pivot, the parent is 400 wide and starts at 540 - 200 = 340, and the
  // child moves along with that corner.
  go->transform().SetLocalScale(Vector3(2.0f));
  EXPECT_NEAR(rt->canvasRect().width, 400.0f, 1e-3f);
  EXPECT_NEAR(crt->canvasRect().x, 340.0f, 1e-3f);

  // A half-size screen halves the pixels, not the layout.
  world.input().SetScreenSize(540, 960);
  // canvasRect is in layout units and stays as it was, while screenRect is multiplied by the scale
  // factor: 400 * 0.5 = 200 pixels.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_NEAR(rt->screenRect().width, 200.0f, 1e-3f);
  EXPECT_NEAR(crt->canvasRect().x, 340.0f, 1e-3f);
  // A wider screen with the default half-way match.
  world.input().SetScreenSize(1080, 1080);
  // The width ratio is 1 and the height ratio 1080/1920 = 0.5625. Matching half-way takes their
  // geometric mean, the square root of 0.5625 = 0.75, not the plain average of 0.78.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1080.0f / 1920.0f), 1e-4f);
}

// A row closes ranks around its centre: only active children with a rect take a place,
// in child order, and children switched on or off later are placed on the next frame.
TEST_F(UiTest, HorizontalLayoutPlacesActiveChildrenWithRectsInARow) {
  GameObject* row = Element("Row", Vector2(0, 0), Vector2(600, 100));
  auto* layout = row->AddComponent<HorizontalLayout>();
  // Spacing is the distance between neighbouring centres, not the gap between edges: the 40 wide
  // cells end up 50 apart, not 90.
  layout->spacing = 50.0f;
  std::vector<RectTransform*> rects;
  for (int i = 0; i < 4; ++i) {
    // The offset (7, 3) is a value the row would not produce, so a coordinate that the layout left
    // alone can be recognised.
    GameObject* child =
        Element("Cell" + std::to_string(i), Vector2(7, 3), Vector2(40, 40), &row->transform());
    rects.push_back(child->GetComponent<RectTransform>());
  }
  world.CreateGameObject("NoRect", &row->transform());  // takes no place
  rects[1]->gameObject().SetActive(false);
  world.RunFrames(1);
  // Cells 0, 2 and 3 are active. Three places 50 apart around the centre are -50, 0 and 50, and
  // the inactive cell 1 leaves no hole.
  EXPECT_EQ(rects[0]->anchoredPosition.x, -50.0f);
  EXPECT_EQ(rects[1]->anchoredPosition.x, 7.0f) << "an inactive child is left alone";
  EXPECT_EQ(rects[2]->anchoredPosition.x, 0.0f);
  EXPECT_EQ(rects[3]->anchoredPosition.x, 50.0f);
  EXPECT_EQ(rects[3]->anchoredPosition.y, 3.0f) << "only the row's axis is placed";
  rects[1]->gameObject().SetActive(true);
  rects[3]->gameObject().SetActive(false);
  world.RunFrames(1);
  EXPECT_EQ(rects[0]->anchoredPosition.x, -50.0f);
  EXPECT_EQ(rects[1]->anchoredPosition.x, 0.0f);
  EXPECT_EQ(rects[2]->anchoredPosition.x, 50.0f);
  // A child switched off is no longer touched, so cell 3 keeps its old 50 even though cell 2 now
  // has the same x.
  EXPECT_EQ(rects[3]->anchoredPosition.x, 50.0f) << "kept from when it was placed";
}

TEST_F(UiTest, PointerDownTriggerAndDropdown) {
  GameObject* aim = Element("Aim", Vector2(0, -600), Vector2(300, 300));
  auto* trigger = aim->AddComponent<PointerDownTrigger>();
  int downs = 0;
  int ups = 0;
  trigger->onPointerDown.Subscribe([&](const PointerEventData& d) {
    ++downs;
    EXPECT_EQ(d.hitObject, aim);
  });
  trigger->onPointerUp.Subscribe([&](const PointerEventData&) { ++ups; });
  // Begins on Aim and is lifted at the screen centre, far outside it: Aim reaches from y = 210 to
  // y = 510 and the release is at y = 960.
  Drag(Screen(Vector2(0, -600)), Screen(Vector2(0, 0)));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1) << "the press ends where it began, wherever the finger is lifted";

  GameObject* ddObject = Element("Levels", Vector2(0, 400), Vector2(400, 80));
  GameObject* caption = world.CreateGameObject("Caption", &ddObject->transform());
  auto* dd = ddObject->AddComponent<Dropdown>();
  // Set before the options, so that the caption can show the first of them as soon as they are
  // given.
  dd->captionText = caption->AddComponent<Text>();
  dd->SetOptions({"Level 1", "Level 2", "Level 3"});
  std::vector<int> changes;
  // Subscribed after SetOptions, so the list holds only the changes made by the steps below.
  dd->onValueChanged.Subscribe([&](int v) { changes.push_back(v); });
  EXPECT_EQ(dd->captionText->text, "Level 1");

  Tap(Screen(Vector2(0, 400)));
  ASSERT_TRUE(dd->expanded());
  // Rows of 80 hang below the drop-down: the third row's centre.
  const Rect r = ddObject->GetComponent<RectTransform>()->canvasRect();
  // The drop-down is 80 high around y = 1360, so its bottom is at 1320 and the third row's centre
  // at 1320 - 200 = 1120. A canvas position can serve as a tap position because the canvas scale
  // is 1 at this screen size.
  Tap(Vector2(r.center().x, r.y - 80.0f * 2.5f));
  EXPECT_FALSE(dd->expanded());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(dd->captionText->text, "Level 3");

  Tap(Screen(Vector2(0, 400)));
  ASSERT_TRUE(dd->expanded());
  Tap(Screen(Vector2(400, -900)));
  EXPECT_FALSE(dd->expanded()) << "a press elsewhere closes the list";
  // Closing without a choice raises no change.
  EXPECT_EQ(changes.size(), 1u);
  // Clamping gives 2, which is already the value, so no change is raised: the list checked below
  // goes straight from 2 to 0.
  dd->SetValue(99);
  EXPECT_EQ(dd->value(), 2) << "clamped into the options";
  dd->SetValue(0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  // Leaves a removal that is put off to a frame boundary time to happen before the list is looked
  // up.
  world.RunFrames(2);
  EXPECT_EQ(world.Find("Dropdown List"), nullptr);
}

// Stands in for physics: anything whose name starts with "Crate" is hit by every ray.
class FakeRaycaster : public ScenePointerRaycaster {
 public:
  // Reported as the hit for every ray, whatever its name or the ray's direction. While it is null,
  // every ray misses.
  GameObject* target = nullptr;
  // Counts misses too, so a test can tell that no ray was cast at all from a ray that found
  // nothing.
  int casts = 0;
  Ray last;
  bool Raycast(const Ray& ray, float, ScenePointerHit& hit) override {
    ++casts;
    last = ray;
    if (!target) return false;
    hit.object = target;
    hit.point = Vector3(0, 0, 5);
    // Fixed, and independent of the ray, so the test can recognise the same 5 in the event that
    // reaches the handler.
    hit.distance = 5.0f;
    return true;
  }
};

TEST_F(UiTest, PressOnSceneObjectGoesThroughTheCameraRay) {
  GameObject* cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* crate = world.CreateGameObject("Crate");
  GameObject* part = world.CreateGameObject("Lid", &crate->transform());
  auto* clicked = crate->AddComponent<PointerDownTrigger>();
  int presses = 0;
  clicked->onPointerDown.Subscribe([&](const PointerEventData& d) {
    ++presses;
    EXPECT_TRUE(d.sceneHit);
    EXPECT_FLOAT_EQ(d.distance, 5.0f);
  });
  FakeRaycaster raycaster;
  raycaster.target = part;  // the handler sits on the parent
  events.SetSceneRaycaster(&raycaster);

  Tap(Vector2(540, 960));
  EXPECT_EQ(presses, 1);
  // The camera is left where it was created, without a move or rotation, so ahead means along +z.
  EXPECT_NEAR(raycaster.last.direction.z, 1.0f, 1e-4f) << "centre of the screen looks ahead";

  MakeButton("Hud", Vector2(0, 0));
  // Comparing the count before and after shows that a press taken by the interface never gets as
  // far as casting a ray, rather than casting one and dropping its result.
  const int casts = raycaster.casts;
  Tap(Vector2(540, 960));
  EXPECT_EQ(presses, 1) << "the interface takes the press first";
  EXPECT_EQ(raycaster.casts, casts);
  // The raycaster is a local of this test while the world belongs to the fixture and outlives it,
  // so the event system must let go of the pointer before the body ends.
  events.SetSceneRaycaster(nullptr);
}

}  // namespace
}  // namespace platform
