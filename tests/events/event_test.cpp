// Multicast events: order, identity and token subscriptions, snapshots, dead subscribers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/events/event.h"
#include "platform/scene/world.h"

using namespace platform;
using testing::ElementsAre;

namespace {
// Call log shared by the listeners; the tests compare its order as well as its contents. It is
// global and outlives a test, so SetUp empties it.
std::vector<std::string> g_calls;

// A plain struct with no engine base class: its member functions can be subscribed just as a
// component's can.
struct Listener {
  std::string id;
  void OnHit(int damage) { g_calls.push_back(id + ":" + std::to_string(damage)); }
  void OnOther(int) { g_calls.push_back(id + ":other"); }
};

class ListenerComponent : public Component {
 public:
  void OnHit(int) { g_calls.push_back("component"); }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};
}  // namespace

TEST_F(EventTest, RaisesInSubscriptionOrderAndCountsDuplicates) {
  Event<int> hit;
  Listener a{"a"}, b{"b"};
  hit.Subscribe(&a, &Listener::OnHit);
  hit.Subscribe(&b, &Listener::OnHit);
  // The same object and method a second time is a second entry, not a replacement.
  hit.Subscribe(&a, &Listener::OnHit);
  hit.Subscribe(&a, &Listener::OnOther);
  hit.Raise(5);
  EXPECT_THAT(g_calls, ElementsAre("a:5", "b:5", "a:5", "a:other"));

  g_calls.clear();
  // The latest match is removed: from a, b, a, a.other the third entry goes, which leaves a before
  // b. Removing the first match would give b before a.
  hit.Unsubscribe(&a, &Listener::OnHit);  // one of the two goes
  hit.Raise(1);
  EXPECT_THAT(g_calls, ElementsAre("a:1", "b:1", "a:other"));

  g_calls.clear();
  hit.Unsubscribe(&b, &Listener::OnOther);  // never subscribed: nothing happens
  hit.Unsubscribe(&a, &Listener::OnHit);
  // The first of these two calls removed the last OnHit entry of a, so this one finds nothing and
  // must leave OnOther alone.
  hit.Unsubscribe(&a, &Listener::OnHit);
  hit.Raise(2);
  EXPECT_THAT(g_calls, ElementsAre("b:2", "a:other"));
}

TEST_F(EventTest, TokensUnsubscribeCallables) {
  Event<> tick;
  int n = 0;
  const EventToken t1 = tick.Subscribe([&] { n += 1; });
  tick.Subscribe([&] { n += 10; });
  tick.Raise();
  tick.Unsubscribe(t1);
  tick.Unsubscribe(t1);
  // A spent token and token 0 match no entry. The first raise gives 1 + 10 = 11 and the second
  // adds only 10, hence 21.
  tick.Unsubscribe(0);
  tick.Raise();
  EXPECT_EQ(n, 21);
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectAfterIt) {
  Event<int> ev;
  Listener late{"late"};
  // Captured by reference, because the token is known only after the first callable has been
  // subscribed.
  EventToken second = 0;
  ev.Subscribe([&](int) {
    g_calls.push_back("first");
    ev.Subscribe(&late, &Listener::OnHit);  // not called in this raise
    ev.Unsubscribe(second);                 // still called in this raise
  });
  second = ev.Subscribe([&](int) { g_calls.push_back("second"); });
  ev.Raise(3);
  EXPECT_THAT(g_calls, ElementsAre("first", "second"));
  g_calls.clear();
  // This raise subscribes late once more, but that entry waits for the next raise, so late is
  // logged once. The second removal uses a token that is already gone.
  ev.Raise(4);
  EXPECT_THAT(g_calls, ElementsAre("first", "late:4"));
}

TEST_F(EventTest, ClearingFromInsideARaiseIsSafe) {
  Event<> ev;
  int n = 0;
  // The raise works on a snapshot, so the second callable still runs after the list is cleared: n
  // is 2. The next raise finds no entries and leaves it there.
  ev.Subscribe([&] {
    ++n;
    ev.Clear();
  });
  ev.Subscribe([&] { ++n; });
  ev.Raise();
  EXPECT_EQ(n, 2);
  ev.Raise();
  EXPECT_EQ(n, 2);
}

TEST_F(EventTest, SubscribersWhoseObjectWasDestroyedAreSkipped) {
  World world;
  Event<int> ev;
  GameObject* go = world.CreateGameObject("listener");
  auto* c = go->AddComponent<ListenerComponent>();
  ev.Subscribe(c, &ListenerComponent::OnHit);
  int owned = 0;
  // The object passed first ties the callable's life to it, so the lambda goes quiet when the
  // object is destroyed, like the component's method.
  ev.Subscribe(go, [&](int) { ++owned; });
  ev.Raise(1);
  world.DestroyImmediate(go);
  ev.Raise(2);
  EXPECT_THAT(g_calls, ElementsAre("component"));
  EXPECT_EQ(owned, 1);
}

namespace {
// Many objects of one type on the same member function, as a raise walks them in runs.
class Counter : public Component {
 public:
  std::string id;
  Event<int>* event = nullptr;
  Counter* destroyNext = nullptr;
  bool subscribeAnother = false;
  void OnHit(int) {
    // Logged before the side effects, so the log shows who was called, whatever the call then
    // changes.
    g_calls.push_back(id);
    if (destroyNext) gameObject().world().DestroyImmediate(&destroyNext->gameObject());
    if (subscribeAnother) event->Subscribe(this, &Counter::OnHit);
  }
  void OnOther(int) { g_calls.push_back(id + ".other"); }
};
}  // namespace

TEST_F(EventTest, RunsOfOneMemberFunctionKeepOrderLivenessAndTheSnapshot) {
  World world;
  Event<int> hit;
  std::vector<Counter*> c;
  for (int i = 0; i < 6; ++i) {
    c.push_back(world.CreateGameObject("c")->AddComponent<Counter>());
    c.back()->id = std::to_string(i);
    c.back()->event = &hit;
  }
  // 0 1 2 | 3.other | lambda | 4 5 0: runs broken by another method and by a callable.
  for (int i : {0, 1, 2})
    hit.Subscribe(c[i], &Counter::OnHit);
  hit.Subscribe(c[3], &Counter::OnOther);
  hit.Subscribe([](int) { g_calls.push_back("fn"); });
  for (int i : {4, 5, 0})
    hit.Subscribe(c[i], &Counter::OnHit);
  // 1 destroys 2 in the middle of the first run; 4 subscribes again during the raise.
  c[1]->destroyNext = c[2];
  // Destruction and subscription act differently within a raise: 2 is in the snapshot but is
  // skipped because it is dead when its turn comes, while the extra entry for 4 is not in the
  // snapshot and first shows at the end of the next raise.
  c[4]->subscribeAnother = true;
  hit.Raise(1);
  EXPECT_THAT(g_calls, ElementsAre("0", "1", "3.other", "fn", "4", "5", "0"));
  g_calls.clear();
  // c[2] now points to a destroyed object, so the link must be cleared before 1 is called again.
  c[1]->destroyNext = nullptr;
  c[4]->subscribeAnother = false;
  hit.Raise(1);
  EXPECT_THAT(g_calls, ElementsAre("0", "1", "3.other", "fn", "4", "5", "0", "4"));
  // Unsubscribing one of a run leaves its neighbours.
  g_calls.clear();
  hit.Unsubscribe(c[5], &Counter::OnHit);
  hit.Raise(1);
  EXPECT_THAT(g_calls, ElementsAre("0", "1", "3.other", "fn", "4", "0", "4"));
}
