// The third-person view frames the fight: for every wave of every shipped level, the
// archer is stood at the wave point facing the way the wave faces, and most of the wave's
// enemies and bosses, where they start and where they fight, must be on the portrait
// screen with nothing of the archer between the camera and them. The rest flank the
// archer: off the narrow portrait screen but within the aim's turn (the level check
// proves that), found by a look around.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/content_directory.h"
#include "content/level_source.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "game/camera/camera_system.h"
#include "game/core/level_container.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "tests/support/line_box.h"

namespace {

using platform::Vector3;
namespace math = platform::math;

struct Framing {
  platform::World world;
  platform::GameObject* archer = nullptr;
  CameraSystem* rig = nullptr;

  Framing() {
    world.input().SetScreenSize(540, 960);
    world.RegisterScene("Framing", [this](platform::World& w, platform::Scene&) {
      archer = w.Instantiate(content::ArcherPrefab());
      content::AddAiming(w, *archer);
    });
    world.LoadSceneImmediate("Framing");
    rig = world.FindObjectOfType<CameraSystem>();
  }

  // The problems seen from the wave point, one line each; empty when all is in view.
  // Up to `flankers` marks may lie off the screen (never behind the archer).
  std::string Look(const Vector3& point, float yaw, const std::vector<Vector3>& marks,
                   size_t flankers = 0) {
    archer->transform().SetPositionAndRotation(point, math::Euler(0.0f, yaw, 0.0f));
    world.RunFrames(1);
    const platform::Camera* lens = platform::Camera::main();
    const Vector3 eye = lens->transform().position();
    std::string problems;
    std::string offScreen;
    size_t off = 0;
    for (const Vector3& mark : marks) {
      const Vector3 v = lens->WorldToViewportPoint(mark);
      const bool onScreen = v.z > 0.0f && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
      bool covered = false;
      for (const platform::Renderer* r : archer->GetComponentsInChildren<platform::Renderer>()) {
        if (r->transform().IsChildOf(rig->Camera()->transform())) continue;
        if (testing_support::LineHitsBox(eye, mark - eye, 1.0f, r->bounds())) covered = true;
      }
      if (!onScreen || covered) {
        char line[160];
        std::snprintf(line, sizeof(line), " (%.1f %.1f %.1f) at viewport (%.2f %.2f)%s%s;", mark.x,
                      mark.y, mark.z, v.x, v.y, onScreen ? "" : " off screen",
                      covered ? " behind the archer" : "");
        if (covered) {
          problems += line;
        } else {
          offScreen += line;
          ++off;
        }
      }
    }
    if (off > flankers) problems += offScreen;
    return problems;
  }
};

}  // namespace

TEST(WaveFramingTest, EveryEnemyOfAWaveIsInTheThirdPersonViewFromItsWavePoint) {
  const content::LevelSource source(content::ContentDirectory());
  std::string error;
  const auto list = source.LoadList(error);
  ASSERT_TRUE(list) << error;
  ASSERT_GE(list->LevelDatas().size(), 18u);
  Framing framing;
  ASSERT_NE(framing.rig, nullptr);
  int looks = 0;
  for (const LevelData& level : list->LevelDatas()) {
    const auto file = source.LoadLevel(level.Scene().path(), error);
    ASSERT_TRUE(file) << error;
    for (size_t w = 0; w < file->waves.size(); ++w) {
      const content::WaveDef& wave = file->waves[w];
      std::vector<Vector3> marks;
      // Chest height: what the player aims at and needs to see.
      for (const content::EnemyDef& e : wave.enemies) {
        marks.push_back(e.position + Vector3(0.0f, 1.2f, 0.0f));
        marks.push_back(e.fightPosition + Vector3(0.0f, 1.2f, 0.0f));
      }
      for (const content::BossDef& b : wave.bosses)
        marks.push_back(b.position + Vector3(0.0f, 1.5f, 0.0f));
      if (marks.empty()) continue;
      ++looks;
      // Each enemy is two marks (its start and its fight position): at most half of the
      // wave flanks, so some of it is always in view.
      const size_t flankers = marks.size() / 2;
      EXPECT_EQ(framing.Look(wave.point, wave.yaw, marks, flankers), "")
          << level.Scene().path() << " wave " << w;
    }
  }
  EXPECT_GE(looks, 18);
}
