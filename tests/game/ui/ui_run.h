#pragma once
// A real run of the game (boot, start-up, the current level with its interface) driven
// through the scripted input path: taps land on interface elements where a player's
// finger would.

#include <fstream>
#include <string>

#include "platform/input/scripted_input_driver.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_run.h"

namespace game_test {

class UiRun {
 public:
  // `acceptedPolicies`: a player who has already accepted the policies pop-up.
  // `firstPlay`: one who has not finished the first-play tutorial either.
  explicit UiRun(const std::filesystem::path& dataDir, bool acceptedPolicies = true,
                 uint64_t seed = 1, bool firstPlay = false)
      : dir_(dataDir) {
    if (acceptedPolicies && !std::filesystem::exists(dataDir / "prefs.json")) {
      std::ofstream(dataDir / "prefs.json")
          << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1})";
    }
    run_ = std::make_unique<GameRun>(dataDir, seed, firstPlay);
    world().SetInputDriver(&input_);
    world().GetSystem<platform::EventSystem>();
  }

  GameRun& run() { return *run_; }
  platform::World& world() { return run_->world(); }
  platform::ScriptedInputDriver& input() { return input_; }

  void Boot() { run_->Boot(); }
  void Frames(int n) { world().RunFrames(n); }
  void Seconds(float s) { world().RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

  // Screen pixels of an element's centre.
  static platform::Vector2 Centre(const platform::GameObject& go) {
    const platform::RectTransform* rt = go.GetComponent<platform::RectTransform>();
    return rt ? rt->screenRect().center() : platform::Vector2(-1.0f);
  }
  // A finger down on the next frame and up on the one after; runs both frames.
  void Tap(platform::Vector2 at) {
    input_.Tap(world().clock().frameCount + 1, at, 1);
    Frames(2);
  }
  void Tap(const platform::GameObject& go) { Tap(Centre(go)); }
  bool TapNamed(const std::string& name) {
    platform::GameObject* go = world().Find(name);
    if (!go) return false;
    Tap(*go);
    return true;
  }

  void Finish() { run_->Finish(); }

 private:
  std::filesystem::path dir_;
  platform::ScriptedInputDriver input_;
  std::unique_ptr<GameRun> run_;
};

}  // namespace game_test
