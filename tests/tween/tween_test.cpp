/*
 * Plays tweens and sequences in a small world at a fixed frame time and compares the values they
 * write with numbers worked out by hand. A tween is made through Tweens, set up by chained calls
 * and then advanced by Run, so frame counts stand for time: 30 frames are 0.5 s. The returned
 * handles let a test pause, complete or kill what is running. Float tweens write through raw
 * pointers to a test's locals and callbacks capture locals by reference, so no frame may run once
 * those are out of scope.
 */
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/animation_curve.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

// Frame times add up with rounding, so where an exact end value or a completion is checked, the
// tests mostly run a frame past the end, such as 16 frames for 0.25 s.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so worlds and objects are not shared. The members
// depend on their order: the world must exist before the box, and the box before the reference to
// its transform.
class TweenTest : public ::testing::Test {
 protected:
  World world;
  GameObject* box = world.CreateGameObject("Box");
  Transform& t = box->transform();

  // Frames of exactly `kFrame`.
  void Run(int frames) { world.RunFrames(frames, kFrame); }
};

TEST_F(TweenTest, SequenceAppendJoinLandsOnTimeAndCompletesOnce) {
  int completed = 0;
  int firstDone = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Move(t, Vector3(1, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++firstDone;
  }));
  // Join starts together with the move before it and adds no length: 1.0 s for the pair plus 0.5 s
  // for the second move gives the 1.5 s expected below.
  s.Join(Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear));
  s.Append(Tweens::Move(t, Vector3(1, 2, 0), 0.5f).SetEase(Ease::Linear));
  s.OnComplete([&] { ++completed; });
  EXPECT_NEAR(s.Duration(), 1.5f, 1e-6f);

  Run(30);
  EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
  Run(30);
  EXPECT_NEAR(t.position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(t.position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(t.localScale().y, 2.0f, 1e-3f);
  EXPECT_EQ(firstDone, 1);
  // At 75 frames, 1.25 s, the second move is halfway through its 0.5 s, so y is 1. It has to take
  // its start from where the box is when it begins, not from where the box was when the sequence
  // was built.
  Run(15);
  EXPECT_NEAR(t.position().y, 1.0f, 1e-3f) << "second move starts where the first ended";
  EXPECT_EQ(completed, 0);
  Run(16);
  EXPECT_NEAR(t.position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(t.position().y, 2.0f, 1e-5f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());
  // A further second shows that a finished sequence does not call its callbacks again.
  Run(60);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(firstDone, 1);
}

// Sees the value before and after each frame's tween step.
class Watcher : public Component {
 public:
  // Must be set before the first frame, since both hooks read through it unchecked.
  const float* value = nullptr;
  std::vector<float> inUpdate, inLateUpdate;

 protected:
  void Update() override { inUpdate.push_back(*value); }
  void LateUpdate() override { inLateUpdate.push_back(*value); }
};

TEST_F(TweenTest, TweensAdvanceOncePerFrameAfterUpdate) {
  float v = 0.0f;
  auto* w = box->AddComponent<Watcher>();
  w->value = &v;
  // From 0 to 1 in 0.5 s is 1/30 per frame. The first frame's LateUpdate and the second frame's
  // Update both see 1/30, so the one step falls between Update and LateUpdate and nothing moves
  // between frames.
  Tweens::Float(&v, 1.0f, 0.5f).SetEase(Ease::Linear);
  Run(2);
  ASSERT_EQ(w->inUpdate.size(), 2u);
  EXPECT_FLOAT_EQ(w->inUpdate[0], 0.0f);
  EXPECT_NEAR(w->inLateUpdate[0], 1.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(w->inUpdate[1], 1.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(w->inLateUpdate[1], 2.0f / 30.0f, 1e-5f);
}

TEST_F(TweenTest, InsertIntervalsAndCallbacksKeepTheirPlaces) {
  float a = 0.0f;
  float b = 0.0f;
  std::vector<std::string> log;
  Sequence s = Tweens::NewSequence();
  s.AppendInterval(0.5f);
  s.Append(Tweens::Float(&a, 1.0f, 0.5f).SetEase(Ease::Linear));
  s.AppendCallback([&] { log.push_back("after a"); });
  // Insert takes a time on the sequence as built so far and leaves its length alone: b runs from
  // 0.25 to 0.5 s, inside the opening interval.
  s.Insert(0.25f, Tweens::Float(&b, 4.0f, 0.25f).SetEase(Ease::Linear));
  s.InsertCallback(0.1f, [&] { log.push_back("early"); });
  // Shifts what is already placed by 0.5 s: "early" moves from 0.1 to 0.6 s, b to 0.75-1.0 s, a to
  // 1.0-1.5 s and its callback to 1.5 s.
  s.PrependInterval(0.5f);
  s.OnComplete([&] { log.push_back("done"); });
  EXPECT_NEAR(s.Duration(), 1.5f, 1e-6f);

  Run(45);  // 0.75 s: b (at 0.75) just starting, a not yet
  EXPECT_NEAR(b, 0.0f, 0.1f);
  EXPECT_EQ(a, 0.0f);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "early");
  Run(15);  // 1.0 s
  EXPECT_NEAR(b, 4.0f, 1e-4f);
  EXPECT_NEAR(a, 0.0f, 1e-4f);
  // The callback appended after a and the sequence's own completion both fall at 1.5 s; the log
  // fixes their order, with the callback first.
  Run(31);  // past 1.5 s
  EXPECT_NEAR(a, 1.0f, 1e-5f);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "after a");
  EXPECT_EQ(log[2], "done");
}

TEST_F(TweenTest, LoopingAndNestedSequences) {
  // Restart loops put every child back where the sequence began.
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Move(t, Vector3(1, 0, 0), 0.5f).SetEase(Ease::Linear));
  s.Append(Tweens::Move(t, Vector3(1, 1, 0), 0.5f).SetEase(Ease::Linear));
  int ticks = 0;
  // Sits at the end of the 1 s timeline, so it is due at 1.0 s and again at 2.0 s.
  s.AppendCallback([&] { ++ticks; });
  s.SetLoops(2);
  Run(45);  // 0.75 s, first loop
  EXPECT_NEAR(t.position().y, 0.5f, 1e-3f);
  // 66 frames are 1.1 s. The first move is 0.1 s into its 0.5 s, so x is 0.2, and y must be back
  // at 0 although the second move has not started again.
  Run(21);  // 1.1 s: second loop, 0.1 s in
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(t.position().x, 0.2f, 1e-3f);
  EXPECT_NEAR(t.position().y, 0.0f, 1e-5f) << "the second move was rewound";
  Run(60);
  EXPECT_EQ(ticks, 2) << "callbacks come once per loop";
  EXPECT_NEAR(t.position().y, 1.0f, 1e-5f);

  // Yoyo runs the timeline back; a nested sequence plays as one piece.
  float a = 0.0f;
  float b = 0.0f;
  Sequence inner = Tweens::NewSequence();
  inner.Append(Tweens::Float(&b, 1.0f, 0.25f).SetEase(Ease::Linear));
  Sequence outer = Tweens::NewSequence();
  outer.Append(Tweens::Float(&a, 1.0f, 0.25f).SetEase(Ease::Linear));
  outer.Append(inner);
  // One pass lasts 0.5 s, with a in the first half and b in the second. On the way back, time t
  // stands at 1.0 - t on the timeline: 0.6 s reads like 0.4 s, where b is 0.15 / 0.25 = 0.6, and
  // 0.9 s reads like 0.1 s, where a is 0.4.
  outer.SetLoops(2, LoopType::Yoyo);
  Run(24);  // 0.4 s: a done, b 0.6
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.6f, 1e-3f);
  Run(12);  // 0.6 s: 0.1 s into the way back
  EXPECT_NEAR(b, 0.6f, 1e-3f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  Run(18);  // 0.9 s
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_NEAR(a, 0.4f, 1e-3f);
  Run(7);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, CallbacksMayChainAndKill) {
  float v = 0.0f;
  int chained = 0;
  // Declared before the tween is made so that the callback can capture it by reference; by the
  // time a frame calls the callback, it holds the handle.
  Tween self;
  // With the default OutQuad, v is about 0.31 after one of its six frames and 0.56 after two, so
  // the kill comes on the second and v stays there, short of 1.
  self = Tweens::Float(&v, 1.0f, 0.1f).OnUpdate([&] {
    if (v > 0.5f) self.Kill();  // kills itself from its own callback
  });
  // While its delay lasts, this tween must not write v, or the value left by the killed one would
  // be lost. It ends near frame 63 and the chained tween near frame 69, just within the 70 frames
  // run.
  Tweens::Float(&v, 0.0f, 0.05f).SetDelay(1.0f).OnComplete([&] {
    // Starts the next tween from the completion of this one.
    Tweens::Float(&v, 5.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++chained; });
  });
  Run(30);
  EXPECT_GT(v, 0.5f);
  EXPECT_LT(v, 1.0f);
  EXPECT_FALSE(self.IsActive());
  Run(40);
  EXPECT_EQ(chained, 1);
  EXPECT_FLOAT_EQ(v, 5.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelayWaits) {
  float v = 0.0f;
  Tween tw = Tweens::Float(&v, 1.0f, 1.0f).SetDelay(0.5f);
  Run(30);
  EXPECT_NEAR(v, 0.0f, 1e-6f);
  EXPECT_TRUE(tw.IsActive());
  // Half a second after the delay, OutQuad gives 1 - 0.5 * 0.5 = 0.75. Elapsed reads 0.5, not 1.0,
  // because the delay is not counted.
  Run(30);
  EXPECT_NEAR(v, 0.75f, 1e-3f);
  EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndInfinite) {
  float yoyo = 0.0f;
  int yoyoDone = 0;
  Tweens::Float(&yoyo, 1.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++yoyoDone; });
  float restart = 0.0f;
  Tweens::Float(&restart, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3);
  float forever = 0.0f;
  int foreverDone = 0;
  Tween inf = Tweens::Float(&forever, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  inf.OnComplete([&] { ++foreverDone; });

  // Both are halfway through their second loop and read 0.5, yoyo on its way down and restart on
  // its way up; the later checks, 0 and 1, tell them apart.
  Run(45);  // 0.75 s
  EXPECT_NEAR(yoyo, 0.5f, 1e-3f) << "second loop runs back";
  EXPECT_NEAR(restart, 0.5f, 1e-3f) << "second loop starts over";
  Run(16);  // 1.0 s+
  EXPECT_NEAR(yoyo, 0.0f, 1e-5f);
  EXPECT_EQ(yoyoDone, 1);
  Run(30);
  EXPECT_NEAR(restart, 1.0f, 1e-5f);
  Run(600);
  EXPECT_TRUE(inf.IsActive());
  EXPECT_EQ(foreverDone, 0);
  // An endless tween never completes by itself, but Complete still ends it, at its end value and
  // with a single callback.
  inf.Complete();
  EXPECT_EQ(foreverDone, 1);
  EXPECT_NEAR(forever, 1.0f, 1e-5f);
  EXPECT_FALSE(inf.IsActive());
}

// Plain float tweens run on a fast path; every control must still reach them there.
TEST_F(TweenTest, RunningFloatTweensStayUnderControl) {
  auto& manager = world.GetSystem<TweenManager>();
  float v[4] = {};
  int done = 0;
  Tween a = Tweens::Float(&v[0], 1.0f, 1.0f).SetEase(Ease::Linear);
  Tween b = Tweens::Float(&v[1], 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Tween c = Tweens::Float(&v[2], 1.0f, 1.0f).SetEase(Ease::Linear);
  Tween d = Tweens::Float(&v[3], 1.0f, 1.0f).SetEase(Ease::Linear);
  Run(6);
  EXPECT_EQ(manager.activeCount(), 4);
  EXPECT_NEAR(a.Elapsed(), 0.1f, 1e-4f);
  a.Pause();
  // Kill(true) jumps to the end value and runs the completion callback before the tween goes.
  b.Kill(true);
  // The new ease applies to the whole elapsed time, not from the point of the change: at 0.5 s the
  // value is 0.5 squared, 0.25.
  c.SetEase(Ease::InQuad);
  Run(24);  // 0.5 s
  EXPECT_NEAR(v[0], 0.1f, 1e-4f) << "paused";
  EXPECT_FLOAT_EQ(v[1], 1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(v[2], 0.25f, 1e-3f) << "new easing from then on";
  EXPECT_NEAR(v[3], 0.5f, 1e-3f);
  // A paused tween still counts as active; only the killed b has left.
  EXPECT_EQ(manager.activeCount(), 3);
  // Play resumes from the 0.1 s already elapsed, so six more frames bring it to 0.2.
  a.Play();
  Run(6);
  EXPECT_NEAR(v[0], 0.2f, 1e-3f);
  EXPECT_EQ(Tweens::KillAll(true), 3);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  EXPECT_FLOAT_EQ(v[3], 1.0f);
  Run(1);
  EXPECT_EQ(manager.activeCount(), 0);
  EXPECT_FALSE(d.IsActive());
}

TEST_F(TweenTest, KillWithOrWithoutCompletion) {
  float a = 0.0f;
  float b = 0.0f;
  int aDone = 0;
  int bDone = 0;
  Tween ta = Tweens::Float(&a, 10.0f, 1.0f).OnComplete([&] { ++aDone; });
  Tween tb = Tweens::Float(&b, 10.0f, 1.0f).OnComplete([&] { ++bDone; });
  Run(30);
  const float aMid = a;
  // Without the argument the value stays where it is and the completion callback is not run.
  ta.Kill();
  tb.Kill(true);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_FLOAT_EQ(b, 10.0f);
  Run(30);
  EXPECT_FLOAT_EQ(a, aMid);
  tb.Kill(true);  // already gone
  EXPECT_EQ(bDone, 1);

  // A stale handle never reaches the tween that reuses its slot.
  float c = 0.0f;
  // The old handles ta and tb are killed again after this tween exists; if a handle were matched
  // by slot alone, one of those calls could end tc.
  Tween tc = Tweens::Float(&c, 1.0f, 1.0f);
  ta.Kill();
  tb.Kill();
  EXPECT_TRUE(tc.IsActive());

  // Killing by target object.
  Tweens::Move(t, Vector3(5, 0, 0), 1.0f);
  Tweens::Rotate(t, Vector3(0, 90, 0), 1.0f);
  // Returns how many tweens it ended, here the move and the rotation. No frame has run since they
  // were made, so the box must still be at the origin ten frames later.
  EXPECT_EQ(Tweens::Kill(t), 2);
  Run(10);
  EXPECT_EQ(t.position(), Vector3(0.0f));
}

TEST_F(TweenTest, DestroyedTargetIsKilledQuietly) {
  int completed = 0;
  Tween move = Tweens::Move(t, Vector3(3, 0, 0), 0.5f).OnComplete([&] { ++completed; });
  Sequence s = Tweens::NewSequence();
  GameObject* other = world.CreateGameObject("Other");
  s.Append(Tweens::Scale(other->transform(), 3.0f, 0.5f));
  // The second step targets the box that is destroyed below, while the first targets an object
  // that lives on.
  s.Append(Tweens::Scale(t, 2.0f, 0.5f));
  Image* img = world.CreateGameObject("Flash")->AddComponent<Image>();
  Tween fade = Tweens::Fade(*img, 0.0f, 1.0f).OnComplete([&] { ++completed; });
  Run(10);
  world.Destroy(box);
  // Destroys just the Image component, not its object; the fade has to end for that as well.
  world.Destroy(img);
  Run(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  // Asking for completion through a handle whose target is gone must neither write to the target
  // nor run the callback, so the count stays 0.
  move.Kill(true);
  fade.Kill(true);
  Tweens::KillAll(true);
  Run(60);
  EXPECT_EQ(completed, 0);
  // The sequence outlives the box: at the time of the destruction this scale was only about a
  // third done, so a sequence killed with it would leave x short of 3.
  EXPECT_NEAR(other->transform().localScale().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, EasingTable) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Expected values are worked from the formulas, such as 1 - 4 * 0.25^3 = 0.9375 for InOutCubic
  // at 0.75. The Back and Elastic rows leave the range 0 to 1, so results must not be clamped. An
  // InOut row at 0.5 checks just the midpoint.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 0.29289f},      {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 0.13397f},      {Ease::OutCirc, 0.5f, 0.86603f},
      {Ease::InOutCirc, 0.5f, 0.5f},       {Ease::InBack, 0.5f, -0.08770f},
      {Ease::OutBack, 0.5f, 1.08770f},     {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
    EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-5f);
    Ease back = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(c.ease), back));
    EXPECT_EQ(back, c.ease);
  }
  // An unknown name must return false and leave the output as it was.
  Ease unchanged = Ease::OutQuad;
  EXPECT_FALSE(EaseFromName("Wobbly", unchanged));
  EXPECT_EQ(unchanged, Ease::OutQuad);

  // A custom curve shapes the tween.
  float v = 0.0f;
  auto curve = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  // Bends the straight line up to 0.9 at half time, so a tween from 0 to 10 stands at 9 after 30
  // frames instead of 5.
  curve->AddKey(Keyframe{0.5f, 0.9f, 0.0f, 0.0f});
  Tweens::Float(&v, 10.0f, 1.0f).SetEase(curve);
  Run(30);
  EXPECT_NEAR(v, 9.0f, 0.05f);
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessAskedNotTo) {
  // The short way to 350 degrees is 10 degrees backwards, so halfway reads 355, not 175.
  Tweens::Rotate(t, Vector3(0, 350, 0), 1.0f).SetEase(Ease::Linear);
  GameObject* spinner = world.CreateGameObject("Spinner");
  // The end orientation equals the start, so the short way would not turn at all; FastBeyond360
  // makes the full turn and reads 180 halfway.
  Tweens::LocalRotate(spinner->transform(), Vector3(0, 360, 0), 1.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  Run(30);
  EXPECT_NEAR(t.eulerAngles().y, 355.0f, 0.1f);
  EXPECT_NEAR(spinner->transform().localEulerAngles().y, 180.0f, 0.1f);
  Run(31);
  // Compares orientations by the angle between them, because the same rotation can be written with
  // different Euler angles.
  EXPECT_NEAR(math::Angle(t.rotation(), math::Euler(0, 350, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, InterfaceFadesAndColours) {
  GameObject* panel = world.CreateGameObject("Panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->AddComponent<Image>();
  // Made a child of the panel so that the group's alpha reaches it. Its own alpha stays 1
  // throughout, so the 0.5 in drawColor comes from the group alone.
  auto* label = world.CreateGameObject("Label", &panel->transform())->AddComponent<Text>("Hi");
  Tweens::Fade(*group, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::Color(*label, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
  Tweens::Fade(*image, 0.5f, 0.5f).SetEase(Ease::Linear);
  Run(15);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
  EXPECT_NEAR(label->color.g, 0.5f, 1e-3f);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
  EXPECT_NEAR(label->drawColor().a, 0.5f, 1e-3f) << "the group fades its children";
  Run(16);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(label->color, Color(1, 0, 0, 1));
}

TEST_F(TweenTest, InterfaceElementFliesToAnother) {
  GameObject* canvasObject = world.CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* coin = world.CreateGameObject("Coin", &canvasObject->transform());
  auto* coinRect = coin->AddComponent<RectTransform>();
  coinRect->anchoredPosition = Vector2(-300, -500);
  GameObject* counter = world.CreateGameObject("Counter", &canvasObject->transform());
  auto* counterRect = counter->AddComponent<RectTransform>();
  counterRect->SetAnchor(Vector2(1, 1));
  counterRect->anchoredPosition = Vector2(-100, -80);
  // The target is given in canvas space, since the two rects need not share an anchor and their
  // anchoredPosition values can't be compared. Anchor (1, 1) with offset (-100, -80) comes to
  // (980, 1840), which puts the canvas corner at (1080, 1920).
  Tweens::MoveOnCanvas(*coinRect, counterRect->canvasPivot(), 0.6f);
  Run(37);
  EXPECT_NEAR(coinRect->canvasPivot().x, 980.0f, 1e-2f);
  EXPECT_NEAR(coinRect->canvasPivot().y, 1840.0f, 1e-2f);
}

TEST_F(TweenTest, RelativeUnscaledPausedAndBadInput) {
  t.SetPosition(Vector3(1, 1, 1));
  // The target becomes an offset from the start: y goes from 1 to 1 + 2 = 3.
  Tweens::Move(t, Vector3(0, 2, 0), 0.5f).SetRelative();
  float slow = 0.0f;
  Tween paused = Tweens::Float(&slow, 1.0f, 0.5f);
  paused.Pause();
  float ui = 0.0f;
  Tweens::Float(&ui, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  // Stops scaled time: the move stays put, while the tween with SetUpdate(true) gets through 0.25
  // of its 0.5 s.
  world.clock().timeScale = 0.0f;
  Run(15);
  EXPECT_NEAR(ui, 0.5f, 1e-3f) << "unscaled tween runs while time is stopped";
  EXPECT_EQ(t.position(), Vector3(1, 1, 1));
  world.clock().timeScale = 1.0f;
  Run(31);
  EXPECT_NEAR(t.position().y, 3.0f, 1e-5f);
  EXPECT_EQ(slow, 0.0f);
  paused.Play();
  Run(31);
  EXPECT_FLOAT_EQ(slow, 1.0f);

  Tween none = Tweens::Float(nullptr, 1.0f, 1.0f);
  EXPECT_FALSE(none.IsActive());
  // A handle without a tween accepts further calls and ignores them, so call chains need no check
  // for a failed start.
  none.SetEase(Ease::InBack).Kill(true);
  float instant = 0.0f;
  Tweens::Float(&instant, 2.0f, -1.0f);  // logged, taken as 0
  Run(1);
  EXPECT_FLOAT_EQ(instant, 2.0f);

  // A running tween or one already in a sequence can't join another.
  float x = 0.0f;
  Tween inner = Tweens::Float(&x, 1.0f, 1.0f);
  Sequence first = Tweens::NewSequence();
  first.Append(inner);
  Sequence second = Tweens::NewSequence();
  // Refused, because first already holds the tween: second stays empty, with a length of 0 rather
  // than 1 s.
  second.Append(inner);
  EXPECT_NEAR(second.Duration(), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace platform
