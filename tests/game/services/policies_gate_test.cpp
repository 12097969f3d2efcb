// The policies gate on a real start: the pop-up until both are accepted, never again
// after; its links open only http and https pages.

#include <gtest/gtest.h>

#include "content/prefabs/policies_pop_up_prefab.h"
#include "game/services/my_policies_handler.h"
#include "game/services/my_policies_manager.h"
#include "game/services/my_policies_pop_up.h"
#include "game/ui/setting_button.h"
#include "platform/core/debug_log.h"
#include "platform/services/browser.h"
#include "tests/game/ui/ui_run.h"

using Vantorel::Scripts::MyAds::MyPoliciesHandler;
using Vantorel::Scripts::MyAds::MyPoliciesManager;
using Vantorel::Scripts::MyAds::MyPoliciesPopUp;

namespace {

// Gives null when no pop-up exists; the tests use that as their sign that nothing is being asked.
MyPoliciesPopUp* PopUp(platform::World& world) {
  return world.FindObjectOfType<MyPoliciesPopUp>();
}

TEST(PoliciesGateTest, ThePopUpShowsUntilAcceptedAndNeverAgain) {
  game_test::TempDir dir;
  // Searches for the pop-up are skipped while none exists: the count must follow it.
  const int aliveBefore = MyPoliciesPopUp::Alive();
  {
    game_test::UiRun ui{dir.path(), /*acceptedPolicies=*/false};
    ui.Boot();
    ui.Seconds(0.5f);
    MyPoliciesPopUp* popUp = PopUp(ui.world());
    ASSERT_NE(popUp, nullptr) << "a first start asks";
    // Compared with the count taken at the start rather than with a fixed number, so the check
    // does not depend on what ran earlier in the process.
    EXPECT_EQ(MyPoliciesPopUp::Alive(), aliveBefore + 1);
    EXPECT_TRUE(ui.world().Find("Content")) << "its content is shown";
    EXPECT_FALSE(MyPoliciesHandler::PrivacyPolicyAccepted());

    // The pop-up covers the level: a tap on the settings button does nothing.
    ui.Tap(*ui.world().Find("SettingsButton"));
    EXPECT_FALSE(ui.world().Find("SettingsButton")->GetComponent<SettingButton>()->IsActivated());

    // It outlives a level load.
    ui.run().loadSystem().ForceReloadScene();
    ASSERT_TRUE(ui.run().Advance());
    // The same pointer is expected: the pop-up has to be carried over the reload, not destroyed
    // and made anew.
    ASSERT_EQ(PopUp(ui.world()), popUp);

    ui.Tap(popUp->PrivacyPolicyButton()->gameObject());
    ui.Tap(popUp->TermsOfUseButton()->gameObject());
    platform::Browser& browser = ui.world().GetSystem<platform::Browser>();
    // The recording opener keeps a list of the addresses handed to it, which the next check reads
    // in the order of the taps.
    ASSERT_NE(browser.logging(), nullptr);
    EXPECT_EQ(browser.logging()->opened(),
              (std::vector<std::string>{content::kPrivacyPolicyUrl, content::kTermsOfUseUrl}));
    EXPECT_NE(PopUp(ui.world()), nullptr) << "reading the pages accepts nothing";

    ui.Tap(popUp->AcceptButton()->gameObject());
    // One more frame lets the removal take effect before the search and the count are checked.
    ui.Frames(1);
    EXPECT_EQ(PopUp(ui.world()), nullptr);
    EXPECT_EQ(MyPoliciesPopUp::Alive(), aliveBefore) << "the accepted pop-up is gone";
    EXPECT_EQ(ui.world().prefs().GetInt("PrivacyPolicyAccepted", 0), 1);
    EXPECT_EQ(ui.world().prefs().GetInt("TermOfServiceAccepted", 0), 1);
  }
  // The policies are again not accepted beforehand, so only the two values stored by the first run
  // in this directory can keep the pop-up away.
  game_test::UiRun again{dir.path(), false};
  again.Boot();
  again.Seconds(0.5f);
  EXPECT_EQ(PopUp(again.world()), nullptr) << "accepted once: never asked again";
  EXPECT_EQ(MyPoliciesPopUp::Alive(), aliveBefore);
}

TEST(PoliciesGateTest, OnlyBothAcceptedSkipThePopUp) {
  // Either one missing, or a stored value other than 1, asks again.
  const char* stored[] = {
      R"({"PrivacyPolicyAccepted": 1})",
      R"({"TermOfServiceAccepted": 1})",
      R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 2})",
      R"({"PrivacyPolicyAccepted": "1", "TermOfServiceAccepted": 1})",
  };
  // Each case gets a new directory, and the file is written before the run is made so that the
  // boot reads it. In the last case the value is the text "1", which does not count as the number
  // 1.
  for (const char* prefs : stored) {
    game_test::TempDir dir;
    std::ofstream(dir.path() / "prefs.json") << prefs;
    game_test::UiRun ui{dir.path(), false};
    ui.Boot();
    EXPECT_NE(PopUp(ui.world()), nullptr) << prefs;
  }
}

TEST(PoliciesGateTest, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://www.example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Terms?lang=en#top", true},
      {"https://user@example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com/file", false},
      {"www.example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {" https://example.com", false},
      {"", false},
      {"https://@/", false},
      {"-https://example.com", false},
  };
  platform::World world;
  platform::Browser& browser = world.GetSystem<platform::Browser>();
  // The check and the actual Open() are both asked about every address, so the two cannot drift
  // apart unnoticed.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Browser::IsAllowedUrl(c.url), c.allowed) << c.url;
    EXPECT_EQ(browser.Open(c.url), c.allowed) << c.url;
  }
  // Refused addresses never reach the opener.
  for (const std::string& opened : browser.logging()->opened()) {
    EXPECT_TRUE(platform::Browser::IsAllowedUrl(opened)) << opened;
  }
  // Of the 17 cases 4 are allowed, which leaves 13. Adding a case above means adjusting this
  // number if the case is refused.
  EXPECT_EQ(browser.refused().size(), 13u);
  // A refused address goes to the log on one line, its control characters spelled out.
  platform::LogCapture log;
  // The carriage return and newline must come out as the visible text \x0d\x0a. Written raw, they
  // would let the rest of the address pass for a log line of its own.
  browser.Open("https://example.com/\r\nforged line");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("https://example.com/\\x0d\\x0aforged line"), std::string::npos)
      << log.lines()[0];
}

TEST(PoliciesGateTest, APopUpWithABadAddressRefusesToOpenIt) {
  platform::World world;
  // The first address is the privacy policy, the second the terms. One bad and one good address
  // show that a refusal concerns its own button only.
  MyPoliciesManager::Setup setup{content::PoliciesPopUpPrefab(), "file:///etc/passwd",
                                 "https://www.example.com/terms"};
  world.CreateGameObject("Policies")->AddComponent<MyPoliciesManager>(setup);
  MyPoliciesPopUp* popUp = PopUp(world);
  ASSERT_NE(popUp, nullptr);
  // ClickButton() is called directly, so this test needs no frames, pointer or screen layout.
  popUp->PrivacyPolicyButton()->ClickButton();
  popUp->TermsOfUseButton()->ClickButton();
  platform::Browser& browser = world.GetSystem<platform::Browser>();
  EXPECT_EQ(browser.refused(), std::vector<std::string>{"file:///etc/passwd"});
  EXPECT_EQ(browser.logging()->opened(), std::vector<std::string>{"https://www.example.com/terms"});
}

}  // namespace
