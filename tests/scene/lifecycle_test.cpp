// Component life cycle: order of the callbacks, activation, enabling and destruction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "tests/support/recorder.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;

// The tests step a World by hand and judge it by what its components leave behind: callback order
// is read from the Journal a Recorder writes to, and frequency from the Recorder's counters. On an
// active object Awake and OnEnable run inside AddComponent, while Start and the updates wait for
// the next frame. The expected numbers rest on fixed steps of 0.02 s and on RunFrames using 1/60 s
// when given no length. The small components further down switch or destroy objects from inside
// their own callbacks, where the lists being walked could change.
TEST(Lifecycle, CallbacksRunInEngineOrderAcrossFrames) {
  Journal j;
  World world;
  GameObject* go = world.CreateGameObject("a");
  go->AddComponent<Recorder>(&j, "a");
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
  world.Frame(1.0f / 60.0f);  // less than one fixed step
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
  world.Frame(1.0f / 60.0f);
  // Two frames make 0.033 s, past the first 0.02 s step. The entry being last also shows that this
  // frame's Update and LateUpdate were not noted a second time.
  EXPECT_EQ(j.back(), "a.FixedUpdate");
}

TEST(Lifecycle, FixedStepsFollowAccumulatedTime) {
  Journal j;
  World world;
  auto* r = world.CreateGameObject("a")->AddComponent<Recorder>(&j, "a");
  world.RunFrames(60);
  EXPECT_EQ(r->updates, 60);
  EXPECT_EQ(r->fixedUpdates, 50);  // one second of 0.02 s steps
  EXPECT_EQ(world.clock().fixedStepCount, 50);
  // The tolerance is needed because 1/60 has no exact floating-point value and sixty of them are
  // summed.
  EXPECT_NEAR(world.clock().time, 1.0, 1e-5);
}

TEST(Lifecycle, ZeroTimeScalePausesFixedStepsAndTime) {
  Journal j;
  World world;
  auto* r = world.CreateGameObject("a")->AddComponent<Recorder>(&j, "a");
  world.clock().timeScale = 0.0f;
  world.RunFrames(30);
  EXPECT_EQ(r->fixedUpdates, 0);
  EXPECT_EQ(r->updates, 30);
  // An exact comparison works here: each frame adds its length times zero.
  EXPECT_EQ(world.clock().time, 0.0);
  EXPECT_GT(world.clock().unscaledTime, 0.4);
}

TEST(Lifecycle, DeactivatingAParentDisablesTheSubtreeWithoutRepeatingAwakeOrStart) {
  Journal j;
  World world;
  GameObject* parent = world.CreateGameObject("p");
  GameObject* child = world.CreateGameObject("c", &parent->transform());
  auto* rc = child->AddComponent<Recorder>(&j, "c");
  world.Frame(1.0f / 60.0f);
  j.clear();

  parent->SetActive(false);
  // The child's own flag is left alone; only the state combined with its parents changes, which is
  // why reactivating the parent brings the child back without touching it.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_THAT(j, ElementsAre("c.OnDisable"));
  world.RunFrames(3);
  // The single update is from the frame before the deactivation; the three frames since added
  // none.
  EXPECT_EQ(rc->updates, 1);

  parent->SetActive(true);
  world.Frame(1.0f / 60.0f);
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "c.OnDisable");
  EXPECT_EQ(j[1], "c.OnEnable");
  // The journal was cleared after the first frame, so any Awake or Start found here would be a
  // repeat.
  EXPECT_EQ(std::count(j.begin(), j.end(), "c.Awake"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "c.Start"), 0);
  EXPECT_EQ(rc->updates, 2);
}

TEST(Lifecycle, ComponentOnInactiveObjectWaitsForActivationToAwake) {
  Journal j;
  World world;
  GameObject* go = world.CreateGameObject("a");
  // Must come before AddComponent, which on an active object would run Awake at once.
  go->SetActive(false);
  go->AddComponent<Recorder>(&j, "a");
  world.RunFrames(2);
  EXPECT_TRUE(j.empty());
  go->SetActive(true);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
  Journal j;
  World world;
  auto* r = world.CreateGameObject("a")->AddComponent<Recorder>(&j, "a");
  r->SetEnabled(false);
  // These frames bring the time to 0.033 s. The next one reaches 0.05 s and passes the step at
  // 0.04 s, which is why a FixedUpdate is expected in the frame that runs Start.
  world.RunFrames(2);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
  r->SetEnabled(true);
  // Start comes before the first fixed step as well as before the first Update.
  world.Frame(1.0f / 60.0f);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start",
                             "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  Journal j;
  World world;
  GameObject* parent = world.CreateGameObject("p");
  GameObject* child = world.CreateGameObject("c", &parent->transform());
  child->AddComponent<Recorder>(&j, "c");
  // A Ref turns false once its target is gone, so it can be tested after the destroy, when the raw
  // pointers may no longer be used.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> childRef(child->GetComponent<Recorder>());
  world.Frame(1.0f / 60.0f);

  Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_TRUE(parent->destroyRequested());
  // The request covers the whole subtree at once, although the objects live on until the frame
  // ends.
  EXPECT_TRUE(child->destroyRequested());
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(j[j.size() - 2], "c.OnDisable");
  EXPECT_EQ(j.back(), "c.OnDestroy");
  EXPECT_EQ(world.objectCount(), 0);
  EXPECT_TRUE(world.activeScene()->rootObjects().empty());
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  World world;
  Ref<GameObject> ref(world.CreateGameObject("a"));
  Destroy(ref.get(), 0.5f);
  // 29 frames are 0.483 s and 31 are 0.517 s, so neither check depends on how the sum rounds at
  // exactly 0.5 s.
  world.RunFrames(29);
  EXPECT_TRUE(ref);
  world.RunFrames(2);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal j;
  World world;
  GameObject* go = world.CreateGameObject("a");
  auto* r = go->AddComponent<Recorder>(&j, "a");
  world.Frame(1.0f / 60.0f);
  Destroy(r);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "a.OnDestroy");
  EXPECT_EQ(world.objectCount(), 1);
}

// Destroys another object from its own OnDestroy, and creates a child in OnDisable.
class Chain : public Component {
 public:
  Ref<GameObject> next;
  bool spawnChildOnDisable = false;

 protected:
  void OnDisable() override {
    // The new child hangs under an object that is already being destroyed, so it has to go down
    // with it.
    if (spawnChildOnDisable) world().CreateGameObject("late", &transform());
  }
  void OnDestroy() override {
    // The Ref is tested first because the next object may be unset or already gone.
    if (next) Destroy(next.get());
  }
};

TEST(Lifecycle, DestroysCascadingFromCallbacksAllCompleteInTheSameFrame) {
  World world;
  GameObject* a = world.CreateGameObject("a");
  GameObject* b = world.CreateGameObject("b");
  a->AddComponent<Chain>()->next = b;
  a->GetComponent<Chain>()->spawnChildOnDisable = true;
  Ref<GameObject> rb(b);
  Destroy(a);
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(rb);
  // Zero proves both parts: b was destroyed though its request came during a's own destruction,
  // and the child made in OnDisable was not left behind.
  EXPECT_EQ(world.objectCount(), 0);
}

TEST(Lifecycle, LayersOutsideTheRangeAreClampedAndLogged) {
  World world;
  LogCapture log;
  GameObject* go = world.CreateGameObject("a");
  go->SetLayer(40);
  EXPECT_EQ(go->layer(), 31);
  go->SetLayer(-3);
  EXPECT_EQ(go->layer(), 0);
  // One line for each clamped value: 40 becomes 31 and -3 becomes 0.
  EXPECT_EQ(log.Count("outside 0..31"), 2);
}

namespace {
// Flips other components from inside its Update.
class Switcher : public Component {
 public:
  Recorder* toEnable = nullptr;
  Recorder* toDisable = nullptr;

 protected:
  void Update() override {
    if (toEnable) toEnable->SetEnabled(true);
    if (toDisable) toDisable->SetEnabled(false);
    // Clearing both makes the switch happen once; otherwise each later Update would force the same
    // states again.
    toEnable = toDisable = nullptr;
  }
};
}  // namespace

TEST(Lifecycle, ComponentsSwitchedDuringUpdateTakeEffectSafely) {
  Journal j;
  World world;
  // Created first so that its Update runs before those of the components it switches, which is
  // what lets it stop one in the same frame.
  auto* switcher = world.CreateGameObject("s")->AddComponent<Switcher>();
  auto* later = world.CreateGameObject("later")->AddComponent<Recorder>(&j, "later");
  auto* sleeper = world.CreateGameObject("sleeper")->AddComponent<Recorder>(&j, "sleeper");
  world.Frame(1.0f / 60.0f);
  sleeper->SetEnabled(false);
  // Many more components, so re-enabling one during the walk would move a growing list.
  for (int i = 0; i < 64; ++i)
    world.CreateGameObject("filler")->AddComponent<Recorder>(&j, "f");
  world.Frame(1.0f / 60.0f);
  // Counts are compared with these snapshots, so the frames run during setup do not matter.
  const int sleeperUpdates = sleeper->updates;
  switcher->toEnable = sleeper;  // updated again from the next frame on
  switcher->toDisable = later;   // after the switcher in the list: not updated this frame
  const int laterUpdates = later->updates;
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(later->updates, laterUpdates);
  EXPECT_EQ(sleeper->updates, sleeperUpdates);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(sleeper->updates, sleeperUpdates + 1);
  EXPECT_EQ(later->updates, laterUpdates);
}

namespace {
// Switches itself off (or its whole object) from its own Start.
class SelfDisabling : public Component {
 public:
  bool wholeObject = false;
  int updates = 0, lateUpdates = 0, fixedUpdates = 0;

 protected:
  // Start runs ahead of the first fixed step and Update, so switching off here must keep the
  // component out of the very frame that started it.
  void Start() override {
    if (wholeObject) {
      gameObject().SetActive(false);
    } else {
      SetEnabled(false);
    }
  }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void FixedUpdate() override { ++fixedUpdates; }
};
}  // namespace

TEST(Lifecycle, AComponentThatDisablesItselfInStartGetsNoUpdateUntilEnabledAgain) {
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object deactivated" : "component disabled");
    World world;
    // Made before and after it, so that its place in the lists sits among live ones.
    world.CreateGameObject("before")->AddComponent<SelfDisabling>()->wholeObject = true;
    auto* c = world.CreateGameObject("self")->AddComponent<SelfDisabling>();
    c->wholeObject = wholeObject;
    world.CreateGameObject("after")->AddComponent<SelfDisabling>()->wholeObject = true;
    // Frames of 0.03 s are longer than a fixed step, so each has at least one and a wrongly listed
    // component would be caught by FixedUpdate as well.
    world.RunFrames(4, 0.03f);
    EXPECT_EQ(c->updates, 0);
    EXPECT_EQ(c->lateUpdates, 0);
    EXPECT_EQ(c->fixedUpdates, 0);
    if (wholeObject) {
      c->gameObject().SetActive(true);
    } else {
      c->SetEnabled(true);
    }
    world.RunFrames(2, 0.03f);
    // A second Start would switch the component off again and leave the counts at zero, so this
    // also proves Start is not repeated.
    EXPECT_EQ(c->updates, 2);  // started already: straight into the lists
    EXPECT_EQ(c->lateUpdates, 2);
    EXPECT_GE(c->fixedUpdates, 2);
  }
}

TEST(Lifecycle, FixedStepsNeverDriftFromTheTimeThatPassed) {
  // Frame lengths and time scales whose scaled frames are not multiples of the step: the
  // count after each frame is the whole number of steps in the time so far, never one
  // short because the sum came out a hair under a multiple (0.09 s twice is 9 steps).
  struct Case {
    float frame;
    float timeScale;
  };
  // For example 0.06 s at x1.5 is 0.09 s, or four and a half steps a frame, so the count must go
  // 4, 9, 13, 18.
  const Case cases[] = {{1.0f / 60.0f, 1.0f}, {1.0f / 30.0f, 1.0f}, {1.0f / 120.0f, 1.0f},
                        {0.02f, 1.0f},        {0.05f, 1.0f},        {0.1f / 3.0f, 1.0f},
                        {0.06f, 1.5f},        {0.03f, 1.5f},        {0.015f, 1.5f},
                        {1.0f / 60.0f, 0.5f}, {0.04f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " s at x" << c.timeScale);
    World world;
    world.clock().timeScale = c.timeScale;
    // Multiplied as floats and widened only afterwards; the elapsed time is then one product per
    // frame, not a running sum that gathers rounding errors.
    const float scaled = c.frame * c.timeScale;
    for (int frame = 1; frame <= 600; ++frame) {
      world.Frame(c.frame);
      const double elapsed = static_cast<double>(scaled) * frame;
      // The small addition lifts a quotient such as 8.99999 to 9 before rounding down, and is far
      // too small to add a step that is not due.
      const auto expected =
          static_cast<int64_t>(std::floor(elapsed / static_cast<double>(0.02f) + 1e-4));
      // ASSERT stops at the first wrong frame, since one miscount would likely repeat in the
      // hundreds that follow.
      ASSERT_EQ(world.clock().fixedStepCount, expected) << "frame " << frame;
    }
  }
}
