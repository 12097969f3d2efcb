// Haptic requests are gathered per frame and only the strongest one plays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/settings.h"
#include "game/services/my_vibration.h"
#include "game/services/vibration_handler.h"
#include "platform/scene/world.h"
#include "platform/services/haptics.h"

using platform::HapticPattern;
using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;
using Vantorel::VibrationHandler;

namespace {

// Asks for the given haptics during its Update.
class Requester : public platform::Component {
 public:
  // Filled by the test before a frame and emptied in Update, so a list is asked for once and not
  // again in later frames.
  std::vector<MyHapticTypes> next;

 protected:
  void Update() override {
    for (MyHapticTypes type : next)
      MyVibration::Haptic(type);
    next.clear();
  }
};

// The world is declared before the requester because members are initialised in that order and the
// requester is created in the world.
struct HapticsFixture : testing::Test {
  platform::World world;
  Requester* requester = world.CreateGameObject("Requester")->AddComponent<Requester>();

  const std::vector<platform::RecordingHapticsBackend::Played>& played() {
    return world.GetSystem<platform::Haptics>().recording()->played();
  }
  // The requests are made inside the frame's Update rather than from outside, so the handler can
  // still play the winner at the end of that same frame.
  void Frame(std::vector<MyHapticTypes> requests) {
    requester->next = std::move(requests);
    world.Frame(1.0f / 60.0f);
  }
};

}  // namespace

TEST_F(HapticsFixture, TheStrongestRequestOfAFramePlaysOnceAtItsEnd) {
  struct Case {
    std::vector<MyHapticTypes> requests;
    HapticPattern pattern;
    float seconds;
  };
  // Failure wins whether it is asked for first or in the middle, so order does not matter.
  // Selection beats LightImpact and is played as a 0.03 s Vibration. Five equal requests give one
  // play.
  const Case cases[] = {
      {{MyHapticTypes::LightImpact, MyHapticTypes::Failure, MyHapticTypes::Selection},
       HapticPattern::Failure,
       0.0f},
      {std::vector<MyHapticTypes>(5, MyHapticTypes::LightImpact), HapticPattern::LightImpact, 0.0f},
      {{MyHapticTypes::LightImpact, MyHapticTypes::Selection}, HapticPattern::Vibration, 0.03f},
      {{MyHapticTypes::Failure, MyHapticTypes::LightImpact}, HapticPattern::Failure, 0.0f},
  };
  for (const Case& c : cases) {
    // The world is shared by all cases, so the record is emptied to keep earlier plays out of the
    // count.
    world.GetSystem<platform::Haptics>().recording()->Clear();
    Frame(c.requests);
    // Read before the empty frame below. That extra frame would reveal a second or late play, and
    // the recorded frame number must still be this one.
    const int64_t frame = world.clock().frameCount;
    Frame({});
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].pattern, c.pattern);
    EXPECT_FLOAT_EQ(played()[0].seconds, c.seconds);
    EXPECT_EQ(played()[0].frame, frame) << "played in the frame of the requests";
  }
}

// A request made while the setting is off is dropped at once. If it were kept, the empty frame
// after switching on again would play it.
TEST_F(HapticsFixture, NothingPlaysWhileVibrationIsOff) {
  Settings::SetVibrationEnabled(false);
  Frame({MyHapticTypes::Failure, MyHapticTypes::Selection});
  Frame({});
  EXPECT_TRUE(played().empty());
  Settings::SetVibrationEnabled(true);
  Frame({});
  EXPECT_TRUE(played().empty()) << "requests made while off are gone, not delayed";
  Frame({MyHapticTypes::LightImpact});
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].pattern, HapticPattern::LightImpact);
}

TEST_F(HapticsFixture, OneHandlerIsMadeOnDemandAndKeptAcrossSceneLoads) {
  world.RegisterScene("Other", [](platform::World&, platform::Scene&) {});
  Frame({MyHapticTypes::Selection});
  VibrationHandler* handler = VibrationHandler::Instance();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->gameObject().name(), "[Vibration Handler]");
  // Living in the persistent scene is what lets the handler survive the load below.
  EXPECT_EQ(handler->gameObject().scene(), &world.persistentScene());
  world.LoadScene("Other");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(VibrationHandler::Instance(), handler);
  EXPECT_EQ(world.FindObjectsOfType<VibrationHandler>().size(), 1u);
  // A request made after the handler's step waits for the next frame's end.
  handler->AddVibration(MyHapticTypes::Failure);
  // Drops the play recorded for the first Selection, so that the single entry expected below can
  // only be the Failure. The waiting request itself is not touched.
  world.GetSystem<platform::Haptics>().recording()->Clear();
  world.Frame(1.0f / 60.0f);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].pattern, HapticPattern::Failure);
}
