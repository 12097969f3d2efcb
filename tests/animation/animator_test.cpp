/*
 * Drives Animator components through small state machines built in code and checks the states,
 * clip events and root motion that come out. A test builds a controller from parameters, states
 * and transitions, puts an animator with it on an object, writes parameters, and then steps time
 * through the world or by calling Advance directly. Clip events come back through recorder
 * components on the same object, and root motion through a move handler or the object's own
 * transform. Frame counts are chosen from clip lengths at 60 frames a second, so changing a
 * length, an event time or the step means working the counts out again.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// Sixty of these make one second, which turns the frame counts below into clip time: 30 frames are
// half of a 1 s clip but a whole 0.5 s clip.
constexpr float kFrame = 1.0f / 60.0f;

// Counts the clip events that reach it, like the game's relay components.
class EventRecorder : public Component {
 public:
  // Reading a name that never arrived through operator[] adds it with 0, so a test can compare a
  // count with 0 without looking the name up first.
  std::map<std::string, int> counts;
  std::vector<std::string> order;
  bool ReceiveMessage(std::string_view operation) override {
    ++counts[std::string(operation)];
    // The operation is only a view of the sender's text, so both containers keep a string of their
    // own that stays valid after the call.
    order.emplace_back(operation);
    return true;
  }
};

// Takes the root motion instead of letting the animator move the object.
class MoveHook : public Component, public IAnimatorMoveHandler {
 public:
  Vector3 total{0.0f};
  int calls = 0;
  void OnAnimatorMove() override {
    auto* a = GetComponent<Animator>();
    // deltaPosition covers a single step, so the sum over the calls is the whole way travelled.
    total += a->deltaPosition();
    ++calls;
  }
};

// Event times are fractions of the clip's length, not seconds: 0.5 in a 0.1 s clip lies at 0.05 s.
// The root velocity is in units per second along the object's own axes.
AnimationClip Clip(float length, bool loop, std::vector<AnimationEvent> events = {},
                   Vector3 rootVelocity = Vector3(0.0f)) {
  AnimationClip c;
  c.length = length;
  c.loop = loop;
  c.events = std::move(events);
  c.rootVelocity = rootVelocity;
  return c;
}

// With the default duration of 0 the switch is complete within the step that takes it, so a test
// can check the new state after one frame. No exit time is set here; tests that need one fill in
// the transition's fields themselves.
AnimatorTransition On(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                      float duration = 0.0f) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The order of these members matters: each initializer uses the one before it, and they are
  // built in the order of declaration.
  World world;
  GameObject* body = world.CreateGameObject("Body");
  EventRecorder* recorder = body->AddComponent<EventRecorder>();

  // Takes the controller by value, so the test's own copy stays usable. The animator enters its
  // start state while it is being added, which lets tests check the state before the first frame.
  Animator* Make(AnimatorController controller) {
    return body->AddComponent<Animator>(
        std::make_shared<AnimatorController>(std::move(controller)));
  }
};

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnly) {
  AnimatorController c;
  c.Trigger("Shoot")
      .State("Idle", Clip(1.0f, true))
      .State("Shoot", Clip(1.0f, true))
      .Transition(On("Idle", "Shoot", {{"Shoot"}}))
      .Transition(On("Shoot", "Idle", {{"Shoot"}}));
  // Both directions wait for the same trigger. If taking the first transition did not clear it,
  // the animator would swing back to Idle on a later frame.
  Animator* a = Make(c);
  ASSERT_TRUE(a->IsInState("Idle"));
  a->SetTrigger("Shoot");
  world.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Shoot"));
  EXPECT_FALSE(a->IsTriggerSet("Shoot"));
  world.RunFrames(10, kFrame);
  EXPECT_TRUE(a->IsInState("Shoot")) << "a consumed trigger must not fire the way back";

  // A trigger no transition can use yet stays set until one can.
  AnimatorController gated;
  gated.Trigger("Go")
      .Bool("Ready")
      .State("Wait", Clip(1.0f, true))
      .State("Run", Clip(1.0f, true))
      .Transition(On("Wait", "Run", {{"Go"}, {"Ready"}}));
  Animator* g = world.CreateGameObject("Gated")->AddComponent<Animator>(
      std::make_shared<AnimatorController>(gated));
  g->SetTrigger("Go");
  // One of the two conditions holds and the other does not. The failed attempt must leave the
  // trigger set, or Ready turning true later would find nothing to act on.
  world.RunFrames(5, kFrame);
  EXPECT_TRUE(g->IsInState("Wait"));
  EXPECT_TRUE(g->IsTriggerSet("Go"));
  g->SetBool("Ready", true);
  world.Frame(kFrame);
  EXPECT_TRUE(g->IsInState("Run"));
  g->SetTrigger("Go");
  g->ResetTrigger("Go");
  EXPECT_FALSE(g->IsTriggerSet("Go"));
}

TEST_F(AnimatorTest, ParametersByNameAndHashDriveBoolIntFloatTransitions) {
  AnimatorController c;
  c.Bool("Walk")
      .Int("Pose")
      .Float("Movement")
      .State("Idle", Clip(1.0f, true))
      .State("Walk", Clip(1.0f, true))
      .State("Crouch", Clip(1.0f, true))
      .State("Run", Clip(1.0f, true))
      .Transition(On("Idle", "Walk", {{"Walk", AnimatorConditionMode::If}}))
      .Transition(On("Walk", "Idle", {{"Walk", AnimatorConditionMode::IfNot}}))
      .Transition(On("Idle", "Crouch", {{"Pose", AnimatorConditionMode::Equals, 2}}))
      .Transition(On("Crouch", "Idle", {{"Pose", AnimatorConditionMode::NotEqual, 2}}))
      .Transition(On("Idle", "Run", {{"Movement", AnimatorConditionMode::Greater, 0.5f}}))
      .Transition(On("Run", "Idle", {{"Movement", AnimatorConditionMode::Less, 0.1f}}));
  Animator* a = Make(c);
  // The hash is worked out at compile time, and the float case passes it to the setters in place
  // of the name, so both ways must reach the same parameter.
  constexpr int kMovement = Animator::StringToHash("Movement");

  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    std::function<void(Animator&)> clear;
    const char* state;
  };
  // Each case leaves Idle with set and comes back with clear, because one animator serves them
  // all. The float thresholds leave a gap: 0.8 is above 0.5 and enters Run, 0.0 is below 0.1 and
  // leaves it.
  const Case cases[] = {
      {"bool", [](Animator& x) { x.SetBool("Walk", true); },
       [](Animator& x) { x.SetBool("Walk", false); }, "Walk"},
      {"int", [](Animator& x) { x.SetInteger("Pose", 2); },
       [](Animator& x) { x.SetInteger("Pose", 0); }, "Crouch"},
      {"float by hash", [](Animator& x) { x.SetFloat(kMovement, 0.8f); },
       [](Animator& x) { x.SetFloat(kMovement, 0.0f); }, "Run"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    a->SetInteger("Pose", 1);  // not 2: stays idle
    world.Frame(kFrame);
    EXPECT_TRUE(a->IsInState("Idle"));
    k.set(*a);
    world.Frame(kFrame);
    EXPECT_TRUE(a->IsInState(k.state)) << a->currentStateName();
    k.clear(*a);
    world.Frame(kFrame);
    EXPECT_TRUE(a->IsInState("Idle")) << a->currentStateName();
  }
  EXPECT_FLOAT_EQ(a->GetFloat("Movement"), 0.0f);
  // The int case cleared Pose to 0, but the float case that followed began by writing 1 again, and
  // nothing has changed it since.
  EXPECT_EQ(a->GetInteger("Pose"), 1);
}

// An animator that sat in a state for a while, with every transition tried and none taken,
// still notices each way the outcome can change: a parameter write, a write from a clip
// event, a return to the state with other parameters, and an exit time reached.
TEST_F(AnimatorTest, AStateThatSatStillNoticesEveryChange) {
  class Cue : public Component {
   public:
    bool armed = false;
    bool ReceiveMessage(std::string_view op) override {
      // Unarmed, the cue lets the event pass without effect, so the other cases can loop through
      // Idle's event without jumping to Hop.
      if (op == "Cue" && armed) GetComponent<Animator>()->SetTrigger("Hop");
      return true;
    }
  };
  AnimatorController c;
  c.Bool("Walk")
      .Float("Speed")
      .Int("Pose")
      .Trigger("Hop")
      .State("Idle", Clip(1.0f, true, {{0.5f, "Cue"}}))
      .State("Walk", Clip(1.0f, true))
      .State("Run", Clip(1.0f, true))
      .State("Crouch", Clip(1.0f, true))
      .State("Hop", Clip(0.5f, false))
      .Transition(On("Idle", "Walk", {{"Walk", AnimatorConditionMode::If}}))
      .Transition(On("Idle", "Run", {{"Speed", AnimatorConditionMode::NotEqual, 0.0f}}))
      .Transition(On(AnimatorController::kAnyState, "Hop", {{"Hop"}}));
  AnimatorTransition crouch = On("Idle", "Crouch", {{"Pose", AnimatorConditionMode::Equals, 2}});
  crouch.hasExitTime = true;
  // With a 1 s clip the exit time is reached after 54 frames. The exit-time case runs 6 frames
  // before it writes Pose and 50 after, 56 in all, so the condition is true long before the
  // transition may be taken.
  crouch.exitTime = 0.9f;
  c.Transition(crouch);
  // The cases share one controller but each has an animator of its own. Parameter values belong to
  // the animator, so a write in one case must not show up in the next.
  const auto controller = std::make_shared<AnimatorController>(c);

  struct Case {
    const char* name;
    std::function<void(Animator&, Cue&)> act;
    const char* state;
    int frames;  // after the act, until the state is checked
  };
  const Case cases[] = {
      {"bool written", [](Animator& a, Cue&) { a.SetBool("Walk", true); }, "Walk", 1},
      {"float written after the same value of the other sign",
       [this](Animator& a, Cue&) {
         // Minus zero compares equal to the 0 that Speed starts with, so NotEqual still fails and
         // Idle stays. The write of 0.25 after it must be noticed all the same.
         a.SetFloat("Speed", -0.0f);
         world.RunFrames(3, kFrame);
         EXPECT_TRUE(a.IsInState("Idle"));
         a.SetFloat("Speed", 0.25f);
       },
       "Run", 1},
      {"trigger set by a clip event", [](Animator&, Cue& cue) { cue.armed = true; }, "Hop", 30},
      {"back in the state with another parameter",
       [this](Animator& a, Cue&) {
         a.Play("Crouch");
         world.RunFrames(3, kFrame);
         // Crouch has no transition that uses Walk, so the write changes nothing yet. Idle was
         // last tried with Walk false, and a result remembered from then would wrongly hold the
         // animator there after Play.
         a.SetBool("Walk", true);
         world.RunFrames(3, kFrame);
         EXPECT_TRUE(a.IsInState("Crouch"));
         a.Play("Idle");
       },
       "Walk", 1},
      {"exit time reached with the condition long true",
       [](Animator& a, Cue&) { a.SetInteger("Pose", 2); }, "Crouch", 50},
      {"trigger set and reset before the step",
       [](Animator& a, Cue&) {
         a.SetTrigger("Hop");
         a.ResetTrigger("Hop");
       },
       "Idle", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* go = world.CreateGameObject(k.name);
    Cue* cue = go->AddComponent<Cue>();
    Animator* a = go->AddComponent<Animator>(controller);
    world.RunFrames(6, kFrame);  // long enough to have tried everything several times
    ASSERT_TRUE(a->IsInState("Idle"));
    k.act(*a, *cue);
    // The event case needs its 30 frames: Idle's cue sits at 0.5 s, which is frame 30, and 6
    // frames have already run, so it comes 24 frames after arming. Hop has no way out, so the
    // state is still Hop when checked.
    world.RunFrames(k.frames, kFrame);
    EXPECT_TRUE(a->IsInState(k.state)) << a->currentStateName();
    world.Destroy(go);
  }
}

TEST_F(AnimatorTest, ExitTimeAnyStateAndBlendDuration) {
  AnimatorController c;
  c.Trigger("Die")
      .State("Shot", Clip(0.5f, false))
      .State("Idle", Clip(1.0f, true))
      .State("Dead", Clip(1.0f, false));
  AnimatorTransition back;
  back.from = "Shot";
  back.to = "Idle";
  back.hasExitTime = true;
  // An exit time of 1.0 is the end of the clip, and as there are no conditions, time alone starts
  // this transition.
  back.exitTime = 1.0f;
  back.duration = 0.25f;
  c.Transition(back);
  AnimatorTransition die = On(AnimatorController::kAnyState, "Dead", {{"Die"}});
  c.Transition(die);
  Animator* a = Make(c);

  world.RunFrames(29, kFrame);  // 0.483 s of a 0.5 s clip
  EXPECT_TRUE(a->IsInState("Shot"));
  EXPECT_FALSE(a->IsInTransition());
  // Frame 31 is at 0.517 s, past the clip's end. Two frames rather than one leave room for
  // rounding in the summed time.
  world.RunFrames(2, kFrame);
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("Idle"));
  world.RunFrames(16, kFrame);  // blend of 0.25 s done
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_TRUE(a->IsInState("Idle"));
  // Idle's clip runs from the start of the blend, not from its end. Counted from the end of the
  // 15-frame blend, the time would be only a frame or two instead of about 16/60.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 16.0f / 60.0f, 0.02f);

  a->SetTrigger("Die");
  world.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Dead"));
  // The any-state transition also matches while Dead is the current state, but its target is that
  // same state, so it is skipped and leaves the trigger unconsumed.
  a->SetTrigger("Die");
  world.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Dead"));
  EXPECT_TRUE(a->IsTriggerSet("Die")) << "no re-entry from any state into itself";
}

TEST_F(AnimatorTest, ClipEventFiresOncePerLoopEvenAcrossLargeSteps) {
  struct Case {
    float length;
    bool loop;
    float eventAt;
    float step;
    int steps;
    int expected;
  };
  // A step covers step / length loops. For example, 0.3 s of a 0.1 s clip runs from 0 to 3.0 and
  // passes 0.5, 1.5 and 2.5, which makes three events.
  const Case cases[] = {
      {1.0f, true, 0.5f, kFrame, 60, 1},   // one loop at frame rate
      {0.1f, true, 0.5f, 0.3f, 1, 3},      // three loops in one step
      {0.1f, true, 0.0f, 0.25f, 1, 3},     // start event: entry, 1.0, 2.0
      {0.1f, true, 1.0f, 0.25f, 1, 2},     // end event: 1.0, 2.0
      {0.2f, false, 0.9f, 0.3f, 3, 1},     // one-shot clip: once, never again
      {0.2f, false, 0.0f, kFrame, 30, 1},  // event at the very start of a one-shot
  };
  int index = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(index++);
    GameObject* go = world.CreateGameObject("Case");
    auto* rec = go->AddComponent<EventRecorder>();
    AnimatorController c;
    c.State("Play", Clip(k.length, k.loop, {{k.eventAt, "Hit"}}));
    // Each case has its own object and recorder, so counts do not add up across cases. Advance is
    // called directly, which gives the case full control over the step size.
    auto* a = go->AddComponent<Animator>(std::make_shared<AnimatorController>(c));
    for (int i = 0; i < k.steps; ++i)
      a->Advance(k.step);
    EXPECT_EQ(rec->counts["Hit"], k.expected);
  }
}

TEST_F(AnimatorTest, SeveralEventsInOneStepArriveInOrder) {
  AnimatorController c;
  // The events are listed out of time order on purpose. The steps end at 0.3, 0.6 and 0.9 and pass
  // 0.2, 0.5 and 0.8 in turn, so the order received must follow the times and not the list.
  c.State("Draw", Clip(1.0f, false, {{0.8f, "Release"}, {0.2f, "Grab"}, {0.5f, "Pull"}}));
  Make(c);
  world.Frame(0.3f);  // up to 0.3
  world.Frame(0.3f);
  world.Frame(0.3f);
  ASSERT_EQ(recorder->order.size(), 3u);
  EXPECT_EQ(recorder->order[0], "Grab");
  EXPECT_EQ(recorder->order[1], "Pull");
  EXPECT_EQ(recorder->order[2], "Release");
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndResumes) {
  AnimatorController c;
  c.Trigger("Go")
      .State("Loop", Clip(0.5f, true, {{0.5f, "Step"}}))
      .State("Other", Clip(1.0f, true))
      .Transition(On("Loop", "Other", {{"Go"}}));
  Animator* a = Make(c);
  world.RunFrames(10, kFrame);
  // Ten frames are 0.167 s, short of the event at 0.25 s, so this is 0. The 120 frames that follow
  // would bring four steps if the clip kept running.
  const int before = recorder->counts["Step"];
  const float at = a->GetCurrentAnimatorStateInfo().normalizedTime;

  a->SetEnabled(false);
  // Written while the animator is off, the trigger must be kept but not acted on. It stays pending
  // through the inactive stretch below and is taken in the first frame that runs.
  a->SetTrigger("Go");
  world.RunFrames(120, kFrame);
  EXPECT_EQ(recorder->counts["Step"], before);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, at);
  EXPECT_TRUE(a->IsInState("Loop"));

  // Same for an inactive object.
  a->SetEnabled(true);
  body->SetActive(false);
  world.RunFrames(60, kFrame);
  EXPECT_TRUE(a->IsInState("Loop"));
  body->SetActive(true);
  world.Frame(kFrame);
  EXPECT_TRUE(a->IsInState("Other")) << "the pending trigger is taken once it runs again";
}

TEST_F(AnimatorTest, RootMotionReachesHookOrMovesTheObject) {
  AnimatorController c;
  c.State("Walk", Clip(1.0f, true, {}, Vector3(0.0f, 0.0f, 2.0f)));
  auto controller = std::make_shared<AnimatorController>(c);

  // Without a hook the object walks along its own forward.
  GameObject* walker = world.CreateGameObject("Walker");
  walker->transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // faces +X
  walker->AddComponent<Animator>(controller);
  // One second at 2 units a second. The clip moves along local +Z, which the 90 degree turn points
  // at world +X.
  world.RunFrames(60, kFrame);
  EXPECT_NEAR(walker->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(walker->transform().position().z, 0.0f, 1e-3f);

  // With a hook the hook gets the motion and the object stays put.
  GameObject* hooked = world.CreateGameObject("Hooked");
  auto* hook = hooked->AddComponent<MoveHook>();
  auto* a = hooked->AddComponent<Animator>(controller);
  world.RunFrames(30, kFrame);
  EXPECT_EQ(hook->calls, 30);
  // Thirty frames are 0.5 s, and at 2 units a second that makes 1 unit.
  EXPECT_NEAR(hook->total.z, 1.0f, 1e-3f);
  EXPECT_EQ(hooked->transform().position(), Vector3(0.0f));
  // The root position is the object's position plus the last step only. The hook never moves the
  // object from the origin, so the value stays at one step, 2/60, and does not grow with the
  // calls.
  EXPECT_NEAR(a->rootPosition().z, 2.0f * kFrame, 1e-4f);

  // Root motion off: nothing moves.
  GameObject* still = world.CreateGameObject("Still");
  still->AddComponent<Animator>(controller)->applyRootMotion = false;
  world.RunFrames(10, kFrame);
  EXPECT_EQ(still->transform().position(), Vector3(0.0f));
}

// The hook is the first enabled one on the object as its components are now: one added
// after the animator started, one disabled, one destroyed, and none left.
TEST_F(AnimatorTest, RootMotionFollowsTheHooksAsTheyComeAndGo) {
  AnimatorController c;
  c.State("Walk", Clip(1.0f, true, {}, Vector3(0.0f, 0.0f, 3.0f)));
  GameObject* go = world.CreateGameObject("Walker");
  go->AddComponent<Animator>(std::make_shared<AnimatorController>(c));
  // At 3 units a second, 10 frames (1/6 s) move the object 0.5 units.
  world.RunFrames(10, kFrame);
  EXPECT_NEAR(go->transform().position().z, 0.5f, 1e-4f) << "no hook: the object walks";

  auto* first = go->AddComponent<MoveHook>();
  auto* second = go->AddComponent<MoveHook>();
  world.RunFrames(10, kFrame);
  EXPECT_EQ(first->calls, 10);
  // Only one hook gets the motion in a step. The second is passed over as long as an enabled hook
  // stands before it.
  EXPECT_EQ(second->calls, 0);
  EXPECT_NEAR(go->transform().position().z, 0.5f, 1e-4f) << "hooked: the object stays";

  first->SetEnabled(false);
  world.RunFrames(5, kFrame);
  EXPECT_EQ(first->calls, 10);
  EXPECT_EQ(second->calls, 5);

  first->SetEnabled(true);
  world.Destroy(second);
  world.RunFrames(5, kFrame);
  // 10 calls from before it was disabled plus these 5; the stretch in between went to the second
  // hook.
  EXPECT_EQ(first->calls, 15);

  world.Destroy(first);
  // The hook is still there for this frame and takes its motion, so the object does not move yet.
  // The 10 frames after it add the 0.5 units that bring z to 1.0.
  world.Frame(kFrame);  // destroyed at the end of this frame
  world.RunFrames(10, kFrame);
  EXPECT_NEAR(go->transform().position().z, 1.0f, 1e-4f) << "hooks gone: walks again";
}

// The root motion of a still clip is worked out without the object's rotation when that is
// sure to be finite; it must be the very value the full product gives, down to the sign of
// a zero and NaN where the pose holds one.
TEST(AnimatorRootMotionTest, StillClipsGiveWhatTheFullProductGives) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Vector3 velocity;
    float speed;            // the animator's
    Quaternion parentTurn;  // given to the parent's local rotation
    bool crossFade;         // into a second still clip
    bool strayNaN;          // another object of the world once held a NaN rotation
  };
  const Quaternion turned = math::Euler(20.0f, -75.0f, 5.0f);
  const Case cases[] = {
      {"still, turned", Vector3(0.0f), 1.0f, turned, false, false},
      {"still, speed -0", Vector3(0.0f), -0.0f, turned, false, false},
      {"still, speed 0", Vector3(0.0f), 0.0f, turned, false, false},
      {"still, cross-fading", Vector3(0.0f), 1.0f, turned, true, false},
      {"-0 velocity", Vector3(-0.0f, 0.0f, 0.0f), 1.0f, turned, false, false},
      {"walking", Vector3(0.0f, 0.0f, 2.0f), 1.0f, turned, false, false},
      {"still under a NaN turn", Vector3(0.0f), 1.0f, Quaternion(nan, 0, 0, 0), false, false},
      {"still under an infinite turn", Vector3(0.0f), 1.0f, Quaternion(1, inf, 0, 0), false, false},
      {"still after a NaN elsewhere", Vector3(0.0f), 1.0f, turned, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A world of its own for each case keeps the NaN and infinite rotations of one case from
    // affecting the next.
    World world;
    if (k.strayNaN) {
      Transform& stray = world.CreateGameObject("Stray")->transform();
      stray.SetLocalRotation(Quaternion(nan, 0, 0, 0));
      // The rotation is valid again before the walker exists. Only a trace the world may keep of
      // the earlier NaN could matter here, and it must not change the result.
      stray.SetLocalRotation(math::Identity());
    }
    GameObject* parent = world.CreateGameObject("Parent");
    // The bad value sits on the parent, so it reaches the walker only through the combined world
    // rotation. Zero velocity does not hide it, since 0 times NaN or infinity is NaN.
    parent->transform().SetLocalRotation(k.parentTurn);
    GameObject* go = world.CreateGameObject("Walker", &parent->transform());
    go->transform().SetLocalRotation(math::Euler(0.0f, 30.0f, 0.0f));
    AnimatorController c;
    c.State("A", Clip(1.0f, true, {}, k.velocity)).State("B", Clip(1.0f, true));
    auto* a = go->AddComponent<Animator>(std::make_shared<AnimatorController>(c));
    // The object is not moved by its own motion, while deltaPosition is still worked out for each
    // step.
    a->applyRootMotion = false;
    a->speed = k.speed;
    if (k.crossFade) a->CrossFade("B", 0.5f);
    // std::max returns its first argument when the two compare equal, so a speed of -0 stays -0
    // here and makes dt -0 as well, which carries into the signs of the expected zeros.
    const float dt = kFrame * std::max(k.speed, 0.0f);
    // Rotate first, then scale by time. The result is compared bit by bit, so another grouping
    // could differ in the last digit or in the sign of a zero.
    const Vector3 want = go->transform().rotation() * k.velocity * dt;
    a->Advance(kFrame);
    const Vector3 got = a->deltaPosition();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      if (std::isnan(want[i])) {
        EXPECT_TRUE(std::isnan(got[i]));
      } else {
        // Comparing the bytes tells 0 from -0, which == treats as equal. NaN is handled apart
        // above, because it does not equal itself and its bits may vary.
        EXPECT_EQ(std::memcmp(&want[i], &got[i], sizeof(float)), 0) << want[i] << " vs " << got[i];
      }
    }
  }
}

TEST_F(AnimatorTest, BadControllerAndCallsAreLoggedNotFatal) {
  // Must exist before the animator is added, as the controller's faults are logged at that point.
  LogCapture log;
  AnimatorController c;
  c.name = "Broken";
  c.Trigger("Go").State("A", Clip(0.0f, true, {{0.5f, "Nobody"}}));
  c.Transition(On("A", "Missing", {{"Go"}}));
  c.Transition(On("A", "A", {{"NoSuchParam"}}));
  c.defaultState = "Nowhere";
  GameObject* go = world.CreateGameObject("Lonely");
  Animator* a = go->AddComponent<Animator>(std::make_shared<AnimatorController>(c));
  EXPECT_TRUE(log.Contains("unknown state"));
  EXPECT_TRUE(log.Contains("unknown parameter"));
  EXPECT_TRUE(log.Contains("Nowhere"));
  // The default state does not exist, so the animator falls back to state A.
  EXPECT_TRUE(a->IsInState("A"));

  a->SetTrigger("Typo");
  a->SetTrigger("Typo");
  // The text with the hash picks out the setter's warning from the one about the transition. Two
  // writes to the same unknown name give one line.
  EXPECT_EQ(log.Count("unknown parameter (hash"), 1);
  a->SetBool("Go", true);  // wrong type
  a->Play("Missing");
  // State A's looping clip has length 0. The frames must still finish, and its event must still
  // come due, for the warning checked next.
  world.RunFrames(5, kFrame);
  EXPECT_TRUE(log.Contains("no receiver for clip event 'Nobody'"));
  EXPECT_EQ(log.Count("no receiver"), 1) << "warned once, not every loop";
  EXPECT_TRUE(a->IsInState("A"));

  // No controller at all.
  Animator* empty = world.CreateGameObject("Empty")->AddComponent<Animator>();
  // Without a controller there are no parameters or states: the write and the frame pass without
  // effect, and the state name is empty.
  empty->SetTrigger("Go");
  world.Frame(kFrame);
  EXPECT_EQ(empty->currentStateName(), "");
}

TEST_F(AnimatorTest, PlayCrossFadeAndRebind) {
  AnimatorController c;
  c.Bool("Aim", true)
      .State("Idle", Clip(1.0f, true))
      .State("Walk", Clip(0.8f, true, {{0.25f, "Step"}}))
      .State("Run", Clip(0.5f, true));
  Animator* a = Make(c);
  EXPECT_TRUE(a->GetBool("Aim")) << "defaults come from the controller";
  a->Play("Walk", 0.5f);
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().loop);
  // 12 frames are 0.2 s, a quarter of the 0.8 s clip, and 30 more add 0.625 loops. The second
  // stretch passes 1.25, where the step of the next loop lies.
  world.RunFrames(12, kFrame);  // to 0.75: the step at 0.25 lies behind the start
  EXPECT_EQ(recorder->counts["Step"], 0);
  world.RunFrames(30, kFrame);  // to 1.375: the next loop's step
  EXPECT_EQ(recorder->counts["Step"], 1);

  a->CrossFade("Run", 0.2f);
  world.Frame(kFrame);
  EXPECT_TRUE(a->IsInTransition());
  // Until the fade ends, the current state is still the one being left.
  EXPECT_TRUE(a->IsInState("Walk"));
  world.RunFrames(12, kFrame);
  EXPECT_TRUE(a->IsInState("Run"));
  EXPECT_FALSE(a->IsInTransition());

  a->SetBool("Aim", false);
  // Rebind puts the parameters back to the controller's defaults and returns to the start state at
  // time 0, so the false written just before is lost.
  a->Rebind();
  EXPECT_TRUE(a->GetBool("Aim"));
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, EventHandlerMayDisableTheAnimator) {
  class Stopper : public Component {
   public:
    bool ReceiveMessage(std::string_view op) override {
      if (op == "Stop") GetComponent<Animator>()->SetEnabled(false);
      return true;
    }
  };
  // The recorder was added earlier and also answers true, yet the Stopper must still get the
  // event: delivery does not end at the first component that takes it.
  body->AddComponent<Stopper>();
  AnimatorController c;
  c.State("A", Clip(0.1f, true, {{0.2f, "Stop"}, {0.8f, "After"}}));
  Animator* a = Make(c);
  // This step spans three loops, so Stop and After would each come due three times. Disabling the
  // animator in the first Stop must drop the rest of the step.
  world.Frame(0.3f);
  EXPECT_FALSE(a->enabled());
  EXPECT_EQ(recorder->counts["Stop"], 1);
  EXPECT_EQ(recorder->counts["After"], 0);
}

}  // namespace
}  // namespace platform
