// Global channels belong to the running world: a world made inside another has channels
// of its own, a new world starts without subscribers, and subscribers that leave while
// their world is torn down (or after it is gone) leave quietly.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/core/global_events.h"
#include "game/core/global_events_maitenance.h"
#include "game/core/per_run.h"
#include "platform/scene/world.h"

namespace {

struct Horn {
  int blast;
};

// Listens to the horn while enabled; leaves the channel when disabled or destroyed.
class HornListener : public platform::Component {
 public:
  std::vector<int>* heard = nullptr;
  int* left = nullptr;

 protected:
  void OnEnable() override {
    token_ = GlobalEvents<Horn>::Subscribe([this](Horn h) {
      if (heard) heard->push_back(h.blast);
    });
  }
  void OnDisable() override { Leave(); }
  void OnDestroy() override { Leave(); }

 private:
  void Leave() {
    if (token_ == 0) return;
    GlobalEvents<Horn>::Unsubscribe(token_);
    token_ = 0;
    if (left) ++*left;
  }
  platform::EventToken token_ = 0;
};

struct Echo {
  int value = 0;
};

// A system that leaves the horn channel, and reads run state, only from its destructor,
// that is, while its world is tearing its systems down.
class LateLeaver final : public platform::WorldSystem {
 public:
  explicit LateLeaver(platform::World& /*world*/)
      : token_(GlobalEvents<Horn>::Subscribe([](Horn) {})) {}
  ~LateLeaver() override {
    GlobalEvents<Horn>::Unsubscribe(token_);
    Vantorel::RunState<Echo>().value = 1;
  }
  platform::SystemPriority priority() const override {
    return platform::SystemPriority::kStateOnly;
  }

 private:
  platform::EventToken token_;
};

size_t HornSubscribers() {
  auto* channel = platform::World::Current().FindSystem<GlobalEvents<Horn>>();
  return channel ? channel->subscriberCount() : 0;
}

}  // namespace

TEST(GlobalEvents, AWorldInsideAnotherHasChannelsOfItsOwn) {
  platform::World outer;
  std::vector<int> outerHeard, innerHeard;
  const auto a = GlobalEvents<Horn>::Subscribe([&](Horn h) { outerHeard.push_back(h.blast); });
  {
    platform::World inner;
    EXPECT_EQ(HornSubscribers(), 0u);
    EXPECT_TRUE(GlobalEventsMaitenance::globalEvents().empty());
    const auto b = GlobalEvents<Horn>::Subscribe([&](Horn h) { innerHeard.push_back(h.blast); });
    GlobalEvents<Horn>::Call(Horn{1});
    GlobalEvents<Horn>::Unsubscribe(b);
  }
  GlobalEvents<Horn>::Call(Horn{2});
  EXPECT_THAT(outerHeard, testing::ElementsAre(2));
  EXPECT_THAT(innerHeard, testing::ElementsAre(1));
  EXPECT_EQ(GlobalEventsMaitenance::globalEvents().size(), 1u);
  GlobalEvents<Horn>::Unsubscribe(a);
}

TEST(GlobalEvents, ANewWorldStartsWithoutTheSubscribersOfTheLastOne) {
  std::vector<int> heard;
  {
    platform::World first;
    GlobalEvents<Horn>::Subscribe([&](Horn h) { heard.push_back(h.blast); });
    GlobalEvents<Horn>::Call(Horn{1});
  }  // never unsubscribed: the channel goes with its world
  platform::World second;
  EXPECT_EQ(HornSubscribers(), 0u);
  EXPECT_TRUE(GlobalEventsMaitenance::globalEvents().empty());
  GlobalEvents<Horn>::Call(Horn{2});
  EXPECT_EQ(second.FindSystem<GlobalEvents<Horn>>(), nullptr) << "a call makes no channel";
  EXPECT_THAT(heard, testing::ElementsAre(1));
}

TEST(GlobalEvents, SubscribersLeaveQuietlyWhileTheirWorldIsTornDownAndAfter) {
  std::vector<int> heard;
  int left = 0;
  platform::EventToken stray = 0;
  {
    platform::World world;
    for (int i = 0; i < 3; ++i) {
      auto* listener = world.CreateGameObject("listener")->AddComponent<HornListener>();
      listener->heard = &heard;
      listener->left = &left;
    }
    world.GetSystem<LateLeaver>();
    stray = GlobalEvents<Horn>::Subscribe([](Horn) {});
    GlobalEvents<Horn>::Call(Horn{7});
    EXPECT_EQ(HornSubscribers(), 5u);
  }  // the listeners leave in OnDisable, the late leaver from its destructor
  EXPECT_EQ(left, 3);
  EXPECT_THAT(heard, testing::ElementsAre(7, 7, 7));
  ASSERT_EQ(platform::World::TryCurrent(), nullptr);
  GlobalEvents<Horn>::Unsubscribe(stray);  // its world is gone: nothing to do
  GlobalEvents<Horn>::Call(Horn{8});       // no world: nobody to call
}
