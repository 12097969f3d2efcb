// The shared framework: singleton names and persistence, global channels, path lengths,
// the keep-across-loads components and the shared waits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/extensions.h"
#include "game/core/global_events.h"
#include "game/core/keep_first_instance.h"
#include "game/core/persistent_object.h"
#include "game/core/singleton.h"
#include "game/core/waiters.h"
#include "platform/scene/world.h"

using Vantorel::Utils::Extensions;
using Vantorel::Utils::NavigationPathView;

namespace Arena {
// The namespace is part of what the first test checks: a generated object name has to read
// Arena::Referee, not Referee. Despite the name of the IDestroyOnLoad marker, the instance of this
// class lives in the persistent scene and outlives a scene load.
class Referee : public Singleton<Referee>, public IDestroyOnLoad {};
}  // namespace Arena

namespace {

struct Whistle {
  int loudness;
};
// Has a type of its own because a channel is picked by its payload type. No test here subscribes
// to it, so a call on it can show that calling alone registers no channel.
struct Unheard {
  int value;
};

class Stopwatch : public platform::Component {
 public:
  // Gets three entries from a finished run: two clock times, then -1.
  std::vector<float> marks;
  void Begin() { StartRoutine(Run()); }

 private:
  // The waits run one after another, so their times add up: a start at 0 gives marks near 0.5 and
  // 1.5.
  platform::Routine Run() {
    co_await Vantorel::Utils::Waiters::halfSecond;
    marks.push_back(platform::Time::time());
    co_await Vantorel::Utils::Waiters::second;
    marks.push_back(platform::Time::time());
    co_await Vantorel::Utils::Waiters::fixedUpdate;
    // Not a time. It shows only that the routine was resumed after the fixed-update wait, which
    // the tests see as a third mark.
    marks.push_back(-1.0f);
  }
};

}  // namespace

TEST(Framework, ASingletonMadeOnDemandCarriesItsFullNameAndKeepsWhenMarked) {
  platform::World world;
  // The scene is left empty so that the load brings no Referee that could replace the one made on
  // demand.
  world.RegisterScene("Next", [](platform::World&, platform::Scene&) {});
  Arena::Referee* referee = Arena::Referee::Instance();
  ASSERT_NE(referee, nullptr);
  EXPECT_EQ(referee->gameObject().name(), "[SINGLETON]Arena::Referee");
  EXPECT_EQ(referee->gameObject().scene(), &world.persistentScene());
  ASSERT_TRUE(world.LoadSceneImmediate("Next"));
  EXPECT_EQ(Arena::Referee::Instance(), referee) << "kept across the load";
}

TEST(Framework, GlobalChannelsCallTheirSubscribersInOrderAndRegisterOnFirstSubscription) {
  platform::World world;
  // The registry is compared with this count, so the checks rest on the change and not on an
  // absolute size.
  const size_t before = GlobalEventsMaitenance::globalEvents().size();
  GlobalEvents<Unheard>::Call(Unheard{1});
  EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), before)
      << "a call without subscribers registers nothing";

  std::vector<std::pair<char, int>> heard;
  auto a =
      GlobalEvents<Whistle>::Subscribe([&](Whistle w) { heard.emplace_back('a', w.loudness); });
  auto b =
      GlobalEvents<Whistle>::Subscribe([&](Whistle w) { heard.emplace_back('b', w.loudness); });
  // Two subscriptions to one payload type share one channel, so the registry grows by one.
  EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), before + 1);
  GlobalEvents<Whistle>::Call(Whistle{3});
  GlobalEvents<Whistle>::Unsubscribe(a);
  GlobalEvents<Whistle>::Call(Whistle{4});
  GlobalEvents<Whistle>::Unsubscribe(b);
  GlobalEvents<Whistle>::Call(Whistle{5});
  // 3 reaches a and then b, 4 reaches b alone because a has left, and 5 reaches nobody.
  EXPECT_THAT(heard, testing::ElementsAre(std::pair{'a', 3}, std::pair{'b', 3}, std::pair{'b', 4}));
  // Subscribing again after the list emptied does not list the channel twice.
  auto c = GlobalEvents<Whistle>::Subscribe([](Whistle) {});
  EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), before + 1);
  GlobalEvents<Whistle>::Unsubscribe(c);
}

TEST(Framework, PathLengthAddsTheCornersAndIsMinusOneWithoutAUsablePath) {
  using V = platform::Vector3;
  struct Case {
    NavigationPathView path;
    float expected;
  };
  // Either leading flag gives -1 even though the corners are 5 apart, and so does a path with no
  // corners. A single corner is a usable path of length 0. The last path adds 5 for the 3-4-5 step
  // on the floor and 2 for the climb, which makes 7.
  const Case cases[] = {
      {{true, false, {V(0), V(3, 0, 4)}}, -1.0f},
      {{false, true, {V(0), V(3, 0, 4)}}, -1.0f},
      {{false, false, {}}, -1.0f},
      {{false, false, {V(2, 0, 2)}}, 0.0f},
      {{false, false, {V(0), V(3, 0, 4), V(3, 2, 4)}}, 7.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Extensions::GetPathRemainingDistance(c.path), c.expected);
  EXPECT_FLOAT_EQ(Extensions::GetPathRemainingDistance(V(1, 0, 0), V(1, 0, 5)), 5.0f);
}

TEST(Framework, KeepAcrossLoadsComponents) {
  platform::World world;
  // The builder runs at each load of Menu, so the second load makes another Music and another Lamp
  // beside those kept from the first.
  world.RegisterScene("Menu", [](platform::World& w, platform::Scene&) {
    w.CreateGameObject("Music")->AddComponent<Vantorel::Scripts::KeepFirstInstance>();
    w.CreateGameObject("Lamp")->AddComponent<PersistentObject>();
  });
  ASSERT_TRUE(world.LoadSceneImmediate("Menu"));
  platform::GameObject* music = world.Find("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->scene(), &world.persistentScene());
  EXPECT_EQ(world.Find("Lamp")->scene(), &world.persistentScene());

  ASSERT_TRUE(world.LoadSceneImmediate("Menu"));
  // Counting after a frame also covers a removal that takes effect only when a frame ends.
  world.Frame(1.0f / 60.0f);
  int musics = 0;
  int lamps = 0;
  world.ForEachRoot([&](const platform::GameObject& go) {
    musics += go.name() == "Music" ? 1 : 0;
    lamps += go.name() == "Lamp" ? 1 : 0;
  });
  EXPECT_EQ(musics, 1) << "the second copy is removed";
  EXPECT_EQ(lamps, 2) << "a plain keep-across-loads object is kept every time";
  EXPECT_EQ(Vantorel::Scripts::KeepFirstInstance::instance()->gameObject().scene(),
            &world.persistentScene());
}

TEST(Framework, SharedWaitsCanBeAwaitedByManyRoutines) {
  platform::World world;
  auto* a = world.CreateGameObject("A")->AddComponent<Stopwatch>();
  auto* b = world.CreateGameObject("B")->AddComponent<Stopwatch>();
  a->Begin();
  // These 30 frames are half a second, so b starts 0.5 later than a and its marks move to 1.0 and
  // 2.0. Both routines are then waiting on the same shared objects at once, and neither may
  // disturb the timing of the other.
  world.RunFrames(30);
  b->Begin();
  world.RunFrames(150);
  ASSERT_EQ(a->marks.size(), 3u);
  ASSERT_EQ(b->marks.size(), 3u);
  // The tolerance is a little more than one frame of 1/60 second, about 0.017.
  EXPECT_NEAR(a->marks[0], 0.5f, 0.02f);
  EXPECT_NEAR(a->marks[1], 1.5f, 0.02f);
  EXPECT_NEAR(b->marks[0], 1.0f, 0.02f);
  EXPECT_NEAR(b->marks[1], 2.0f, 0.02f);
}
