// Timed routines: when each kind of wait resumes, stopping, and ownership.

#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

using namespace platform;
using testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Notes a line when the coroutine frame is torn down, so a test can see it was freed.
struct FrameGuard {
  Journal* j;
  // Written without a frame stamp, so tests can count exact "freed" entries. The journal must
  // outlive every frame that holds a guard.
  ~FrameGuard() { j->push_back("freed"); }
};

class Runner : public Component {
 public:
  explicit Runner(Journal* j) : j_(j) {}
  Journal* j_;
  bool flag = false;
  int counter = 0;

  // Stamps the line with the current frame number, so one string pins both order and timing:
  // "end@3" means noted during frame 3, and "@0" means before the first frame ran.
  void Note(const std::string& s) { j_->push_back(s + "@" + std::to_string(Time::frameCount())); }

  // Suspends n times, so a run started in frame k notes its end in frame k + n: Frames(2) started
  // in frame 1 ends in frame 3.
  Routine Frames(int n) {
    Note("begin");
    for (int i = 0; i < n; ++i)
      co_await NextFrame();
    Note("end");
  }
  Routine Seconds(float s) {
    Note("begin");
    co_await WaitForSeconds(s);
    Note("end");
  }
  // The name is taken by value because the coroutine frame keeps its own copy. A reference would
  // dangle after the first wait, since callers pass a temporary that dies once StartRoutine's
  // statement ends.
  Routine Wakes(std::string name, float first, float then) {
    co_await WaitForSeconds(first);
    Note(name);
    co_await WaitForSeconds(then);
    Note(name + "-again");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    Note("real");
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate();
    j_->push_back(world().clock().inFixedStep ? "in-fixed" : "not-fixed");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    Note("eof");
    // This wait is made while end-of-frame waits are being resumed, and it must hold until the
    // next frame's end, not resume in the same pass.
    co_await WaitForEndOfFrame();
    Note("eof");
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    Note("until");
    co_await WaitWhile([this] { return flag; });
    Note("while");
  }
  Routine Child() {
    co_await NextFrame();
    co_await NextFrame();
    Note("child");
  }
  Routine Parent() {
    Note("parent");
    // The child's first step runs at once, and the parent goes on in the same frame the child
    // ends: two waits from frame 0 give child@2 and parent-after@2.
    co_await Child();
    Note("parent-after");
  }
  Routine Forever() {
    FrameGuard guard{j_};
    // The loop has no exit, so the guard's destructor runs only when the suspended frame is
    // destroyed. The counter reads one for the first step plus one for each later resume.
    for (;;) {
      ++counter;
      co_await NextFrame();
    }
  }
  Routine Immediate() {
    Note("immediate");
    // Without a co_ keyword in its body this would not be a coroutine at all.
    co_return;
  }
  Routine Joiner(RoutineHandle other) {
    co_await other;
    Note("joined");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("bad wave data");
  }
  Routine StopsItself() {
    Note("before");
    co_await NextFrame();
    // Stopping does not cut the running step short: the code below still runs up to the next
    // co_await, and the routine never gets past that one.
    StopAllRoutines();
    Note("after-stop-request");
    co_await NextFrame();
    Note("never");
  }

 protected:
  void Update() override {
    if (noteUpdates) Note("update");
  }

 public:
  bool noteUpdates = false;
};

class RoutineTest : public ::testing::Test {
 protected:
  Runner* Make() { return world.CreateGameObject("r")->AddComponent<Runner>(&j); }
  // Declared before the world so that it is destroyed after it; routines still alive when the
  // world goes can then write to it from their guards.
  Journal j;
  World world;
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameResumesAfterUpdate) {
  Runner* r = Make();
  r->noteUpdates = true;
  world.Frame(1.0f / 60.0f);
  RoutineHandle h = r->StartRoutine(r->Frames(2));
  EXPECT_THAT(j, ElementsAre("update@1", "begin@1"));
  EXPECT_TRUE(h.IsRunning());
  world.RunFrames(2);
  // In frame 3 the update is noted before the end, which places the resume after Update.
  EXPECT_THAT(j, ElementsAre("update@1", "begin@1", "update@2", "update@3", "end@3"));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTimeAndRealtimeDoesNot) {
  Runner* r = Make();
  r->StartRoutine(r->Seconds(0.5f));
  r->StartRoutine(r->Realtime(0.5f));
  world.clock().timeScale = 0.5f;
  world.RunFrames(40);
  // At half speed 0.5 s of game time takes 60 frames of 1/60 s, while the realtime wait is over
  // after 30.
  EXPECT_THAT(j, ElementsAre("begin@0", "real@30"));
  world.RunFrames(40);
  EXPECT_THAT(j, ElementsAre("begin@0", "real@30", "end@60"));
}

// The pass over timed waits is skipped until the earliest one is due: waits that come due
// together still wake in the order they were made, a stopped early wait does not hold the
// others back, a wait made while others wake is checked from the next frame, and one made
// far ahead does not delay one made later but due sooner.
TEST_F(RoutineTest, TimedWaitsWakeInTheirFramesAndInTheirOrder) {
  Runner* r = Make();
  RoutineHandle early = r->StartRoutine(r->Wakes("early", 0.05f, 0.0f));
  r->StartRoutine(r->Wakes("b", 0.25f, 0.0f));
  r->StartRoutine(r->Wakes("a", 0.25f, 0.5f));
  r->StartRoutine(r->Wakes("far", 10.0f, 0.0f));
  world.RunFrames(2);
  // The early wait would come due in frame 3, so it is stopped while it is still the earliest one
  // queued.
  r->StopRoutine(early);
  world.RunFrames(8);
  r->StartRoutine(r->Wakes("late", 0.1f, 0.0f));
  world.RunFrames(30);
  r->StartRoutine(r->Realtime(0.1f));
  world.RunFrames(30);
  // Traced at 60 frames a second: 0.25 s is frame 15, a zero wait made there resumes in 16, and
  // a's further 0.5 s ends in 45. The late wait of 0.1 s made in frame 10 is due in 16, and the
  // realtime one made in 40 is due in 46. The far one needs 600 frames and the test runs 70.
  EXPECT_THAT(j, ElementsAre("b@15", "a@15", "b-again@16", "late@16", "late-again@17", "a-again@45",
                             "real@46"));
}

TEST_F(RoutineTest, FixedUpdateAndEndOfFrameWaitsResumeAtTheirPoints) {
  Runner* r = Make();
  r->StartRoutine(r->Fixed());
  r->StartRoutine(r->EndOfFrame());
  world.Frame(1.0f / 60.0f);  // no fixed step yet
  EXPECT_THAT(j, ElementsAre("eof@1"));
  world.Frame(1.0f / 60.0f);
  // Two frames add up to 0.033 s, enough for one 0.02 s step, which comes before the end of that
  // frame.
  EXPECT_THAT(j, ElementsAre("eof@1", "in-fixed", "eof@2"));
}

TEST_F(RoutineTest, ConditionsAreCheckedFromTheNextFrameOn) {
  Runner* r = Make();
  r->flag = true;  // already true: still waits one frame
  r->StartRoutine(r->Until());
  EXPECT_TRUE(j.empty());
  world.Frame(1.0f / 60.0f);
  EXPECT_THAT(j, ElementsAre("until@1"));
  // The flag stays true through frames 2 to 4, so WaitWhile keeps holding; the change is seen in
  // frame 5.
  world.RunFrames(3);
  EXPECT_THAT(j, ElementsAre("until@1"));
  r->flag = false;
  world.Frame(1.0f / 60.0f);
  EXPECT_THAT(j, ElementsAre("until@1", "while@5"));
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
  Runner* r = Make();
  r->StartRoutine(r->Parent());
  world.RunFrames(3);
  EXPECT_THAT(j, ElementsAre("parent@0", "child@2", "parent-after@2"));

  j.clear();
  RoutineHandle other = r->StartRoutine(r->Frames(1));
  r->StartRoutine(r->Joiner(other));
  world.Frame(1.0f / 60.0f);
  // The joiner resumes in the very frame its target ends, with no extra frame between them.
  EXPECT_THAT(j, ElementsAre("begin@3", "end@4", "joined@4"));

  // Waiting on a routine that already ended goes straight on.
  j.clear();
  r->StartRoutine(r->Joiner(other));
  EXPECT_THAT(j, ElementsAre("joined@4"));
}

TEST_F(RoutineTest, ARoutineThatEndsInItsFirstStepGivesAnEmptyHandle) {
  Runner* r = Make();
  RoutineHandle h = r->StartRoutine(r->Immediate());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(world.activeRoutineCount(), 0);
}

TEST_F(RoutineTest, StoppingByHandleByOwnerAndFromInside) {
  Runner* r = Make();
  RoutineHandle a = r->StartRoutine(r->Forever());
  RoutineHandle b = r->StartRoutine(r->Frames(100));
  world.RunFrames(2);
  a.Stop();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  // Counted right after Stop with no frame run in between: stopping destroys the coroutine frame
  // at once.
  EXPECT_EQ(std::count(j.begin(), j.end(), "freed"), 1);
  const int counted = r->counter;
  world.RunFrames(2);
  EXPECT_EQ(r->counter, counted);
  r->StopAllRoutines();
  EXPECT_FALSE(b.IsRunning());

  j.clear();
  r->StartRoutine(r->StopsItself());
  world.RunFrames(3);
  EXPECT_THAT(j, ElementsAre("before@4", "after-stop-request@5"));
  EXPECT_EQ(world.activeRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesAndRefusesNewOnes) {
  Runner* r = Make();
  RoutineHandle h = r->StartRoutine(r->Forever());
  r->gameObject().SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  LogCapture log;
  // A refused start still returns a handle, one that is not running, so callers need no separate
  // error path.
  EXPECT_FALSE(r->StartRoutine(r->Forever()).IsRunning());
  EXPECT_TRUE(log.Contains("inactive"));
  // Disabling a component alone leaves its routines running.
  r->gameObject().SetActive(true);
  h = r->StartRoutine(r->Forever());
  r->SetEnabled(false);
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(h.IsRunning());
}

TEST_F(RoutineTest, ADestroyedComponentsRoutinesEndWithoutTouchingIt) {
  Runner* r = Make();
  RoutineHandle h = r->StartRoutine(r->Forever());
  r->StartRoutine(r->Seconds(10.0f));
  Destroy(&r->gameObject());
  // Destruction waits for the end of the frame, so one must run before the routines are gone. From
  // here on r dangles, and only the handle, the world and the journal may be used.
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(world.activeRoutineCount(), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "freed"), 1);
  // 700 frames are about 11.7 s, past the 10 s wait.
  world.RunFrames(700);  // would resume the waits if they were still queued
}

TEST_F(RoutineTest, HandlesOfFinishedRoutinesStayStaleAfterTheirSlotIsReused) {
  Runner* r = Make();
  RoutineHandle first = r->StartRoutine(r->Frames(1));
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(first.IsRunning());
  RoutineHandle second = r->StartRoutine(r->Forever());
  EXPECT_FALSE(first.IsRunning());
  first.Stop();  // must not stop the routine now living in the same slot
  EXPECT_TRUE(second.IsRunning());
}

TEST_F(RoutineTest, StoppedWaitsOfEveryKindNeverResume) {
  Runner* r = Make();
  std::vector<RoutineHandle> handles;
  handles.push_back(r->StartRoutine(r->Frames(3)));
  handles.push_back(r->StartRoutine(r->Seconds(0.1f)));
  handles.push_back(r->StartRoutine(r->Fixed()));
  handles.push_back(r->StartRoutine(r->EndOfFrame()));
  handles.push_back(r->StartRoutine(r->Until()));
  handles.push_back(r->StartRoutine(r->Joiner(handles[0])));
  // Drops the "begin" lines already noted, leaving only what a stopped routine might add.
  j.clear();
  // Latest first: stopping the joiner's target first would rightly wake the joiner.
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
    EXPECT_TRUE(it->IsRunning());
    it->Stop();
  }
  EXPECT_EQ(world.activeRoutineCount(), 0);
  // Makes the condition of Until true, so it would resume if it were still being polled.
  r->flag = true;
  // New routines reuse the freed slots (and often the freed frames' memory).
  r->StartRoutine(r->Forever());
  world.RunFrames(30);
  // rfind with position 0 tests for a prefix, needed because these lines end in a frame number;
  // "in-fixed" carries none and is compared whole.
  EXPECT_TRUE(std::none_of(j.begin(), j.end(), [](const std::string& s) {
    return s.rfind("end", 0) == 0 || s.rfind("eof", 0) == 0 || s == "in-fixed" ||
           s.rfind("until", 0) == 0 || s.rfind("joined", 0) == 0;
  }));
  // One count from the first step inside StartRoutine and one for each of the 30 frames.
  EXPECT_EQ(r->counter, 31);
}

TEST_F(RoutineTest, DeactivationDoesNotWakeRoutinesWaitingOnTheirOwnSiblings) {
  Runner* r = Make();
  RoutineHandle child = r->StartRoutine(r->Frames(5));
  r->StartRoutine(r->Joiner(child));
  Runner* other = world.CreateGameObject("other")->AddComponent<Runner>(&j);
  other->StartRoutine(other->Joiner(child));
  j.clear();
  r->gameObject().SetActive(false);
  // The other object's routine saw its target end; the owner's own joiner did not run.
  EXPECT_EQ(std::count(j.begin(), j.end(), "joined@0"), 1);
  // Ten frames outlast the five the child would have needed, so a routine left alive would have
  // shown itself.
  world.RunFrames(10);
  EXPECT_EQ(world.activeRoutineCount(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineWithALogLine) {
  Runner* r = Make();
  LogCapture log;
  // The throw comes after a wait, so it happens while the world resumes the routine and not inside
  // StartRoutine.
  RoutineHandle bad = r->StartRoutine(r->Throws());
  RoutineHandle good = r->StartRoutine(r->Forever());
  world.RunFrames(2);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  EXPECT_TRUE(log.Contains("bad wave data"));
  EXPECT_EQ(world.activeRoutineCount(), 1);
}
