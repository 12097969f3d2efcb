// The archer keeps out of its own camera's way: on the move to the first-person view, in
// it, and on the move back after the shot, every surface of the archer is hidden while
// the camera is within a metre of any of them, shown again beyond, and what is shown never
// lies on the line of sight through the screen's centre nor covers much of the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "game/camera/archer_close_up_hider.h"
#include "platform/render/camera.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "tests/game/camera/aim_scene.h"
#include "tests/support/line_box.h"

namespace {

using aim_test::AimScene;
using platform::Bounds;
using platform::Vector2;
using platform::Vector3;

struct Look {
  float distance;    // camera to the nearest surface of the archer
  int shown;         // archer surfaces drawn
  int hidden;        // archer surfaces not drawn
  bool centreClear;  // nothing drawn of the archer on the ray through the screen's centre
  float covered;     // share of the screen under the drawn surfaces' outlines
};

class ArcherCloseUpHiderTest : public AimScene {
 protected:
  std::vector<platform::Renderer*> ArcherSurfaces() const {
    std::vector<platform::Renderer*> out;
    const platform::Transform& rig = camera->Camera()->transform();
    for (platform::Renderer* r :
         player->gameObject().GetComponentsInChildren<platform::Renderer>(true))
      if (!r->transform().IsChildOf(rig)) out.push_back(r);
    return out;
  }

  Look Measure() const {
    const platform::Camera* lens = platform::Camera::main();
    const Vector3 eye = lens->transform().position();
    Look look{1e9f, 0, 0, true, 0.0f};
    std::vector<Vector2> lows, highs;
    for (const platform::Renderer* r : ArcherSurfaces()) {
      const Bounds b = r->bounds();
      look.distance = std::min(look.distance, glm::length(eye - glm::clamp(eye, b.min(), b.max())));
      if (!r->enabled()) {
        ++look.hidden;
        continue;
      }
      ++look.shown;
      if (testing_support::LineHitsBox(eye, lens->transform().forward(), 1e9f, b))
        look.centreClear = false;
      // The box's outline on screen (a box reaching behind the camera covers it all).
      Vector2 lo(1e9f), hi(-1e9f);
      bool behind = false;
      for (int c = 0; c < 8; ++c) {
        const Vector3 corner((c & 1) ? b.max().x : b.min().x, (c & 2) ? b.max().y : b.min().y,
                             (c & 4) ? b.max().z : b.min().z);
        const Vector3 v = lens->WorldToViewportPoint(corner);
        if (v.z <= lens->nearClipPlane) behind = true;
        lo = glm::min(lo, Vector2(v));
        hi = glm::max(hi, Vector2(v));
      }
      if (behind) lo = Vector2(0.0f), hi = Vector2(1.0f);
      lows.push_back(lo);
      highs.push_back(hi);
    }
    int inside = 0, samples = 0;
    for (float y = 0.025f; y < 1.0f; y += 0.05f)
      for (float x = 0.025f; x < 1.0f; x += 0.05f, ++samples)
        for (size_t i = 0; i < lows.size(); ++i)
          if (x >= lows[i].x && x <= highs[i].x && y >= lows[i].y && y <= highs[i].y) {
            ++inside;
            break;
          }
    look.covered = static_cast<float>(inside) / static_cast<float>(samples);
    return look;
  }

  // Checks one frame's look against the rule; returns it for the caller's own checks.
  Look Check(const char* when) {
    SCOPED_TRACE(when);
    const Look look = Measure();
    const float limit = ArcherCloseUpHider::kHideDistance;
    if (look.distance < limit) {
      EXPECT_EQ(look.shown, 0) << "a surface drawn " << look.distance << " m from the camera";
    } else if (look.distance > limit + 0.05f) {
      EXPECT_EQ(look.hidden, 0) << "hidden " << look.distance << " m away";
    }
    EXPECT_TRUE(look.centreClear) << "the archer on the line of sight";
    EXPECT_LT(look.covered, 0.25f) << "the archer covers the view";
    return look;
  }
};

}  // namespace

TEST_F(ArcherCloseUpHiderTest, TheArcherIsHiddenWhileTheCameraIsWithinAMetreOfIt) {
  ASSERT_GE(ArcherSurfaces().size(), 5u) << "body, bow, quiver";
  const Look start = Check("third-person view");
  EXPECT_EQ(start.hidden, 0);
  EXPECT_GT(start.distance, 2.0f);

  // There, holding, and the shot.
  PressAndDrag(std::vector<Vector2>(40, Vector2(0.0f)));
  int framesHidden = 0;
  bool sawFirstView = false;
  for (int i = 0; i < 40; ++i) {
    Run(1);
    const Look look = Check("on the way in");
    if (look.shown == 0) ++framesHidden;
    if (camera->State() == CameraState::FirstView) {
      sawFirstView = true;
      EXPECT_GT(look.hidden, 5);
      EXPECT_EQ(look.shown, 0) << "nothing of the archer in the first-person view";
    }
  }
  EXPECT_TRUE(sawFirstView);
  EXPECT_GT(framesHidden, 10);

  // The camera returns once the stand-in arrow's flight is over.
  ASSERT_TRUE(RunUntil(CameraState::ToThirdView, 180));
  bool shownAgain = false;
  while (camera->State() == CameraState::ToThirdView) {
    Run(1);
    const Look look = Check("on the way back");
    if (look.shown > 0) shownAgain = true;
  }
  EXPECT_TRUE(shownAgain);
  const Look end = Check("back in the third-person view");
  EXPECT_EQ(end.hidden, 0) << "everything drawn again";
}

TEST_F(ArcherCloseUpHiderTest, SwitchedOffItShowsEverythingItHid) {
  PressAndDrag(std::vector<Vector2>(30, Vector2(0.0f)));
  Run(25);
  ASSERT_EQ(camera->State(), CameraState::FirstView);
  auto* hider = camera->GetComponent<ArcherCloseUpHider>();
  ASSERT_NE(hider, nullptr);
  EXPECT_TRUE(hider->Hidden()) << hider->Distance();
  EXPECT_LT(hider->Distance(), 0.5f);
  std::vector<platform::Renderer*> surfaces = ArcherSurfaces();
  hider->SetEnabled(false);
  for (platform::Renderer* r : surfaces)
    EXPECT_TRUE(r->enabled()) << r->gameObject().name();
}

// A run whose frames are never drawn hides nothing, in the first-person view too; switched
// off while it hides, everything comes back, and switched on again it hides at once.
TEST_F(ArcherCloseUpHiderTest, WhileFramesAreNotDrawnNothingIsHidden) {
  auto* hider = camera->GetComponent<ArcherCloseUpHider>();
  ASSERT_NE(hider, nullptr);
  auto& registry = world.GetSystem<platform::RenderRegistry>();
  auto hiddenCount = [&] {
    int hidden = 0;
    for (const platform::Renderer* r : ArcherSurfaces())
      hidden += !r->enabled();
    return hidden;
  };
  registry.SetFramesDrawn(false);
  PressAndDrag(std::vector<Vector2>(60, Vector2(0.0f)));
  for (int i = 0; i < 25; ++i) {
    Run(1);
    EXPECT_EQ(hiddenCount(), 0) << "frame " << i;
    EXPECT_FALSE(hider->Hidden());
  }
  ASSERT_EQ(camera->State(), CameraState::FirstView);

  registry.SetFramesDrawn(true);
  Run(1);
  EXPECT_TRUE(hider->Hidden());
  EXPECT_GT(hiddenCount(), 5);

  registry.SetFramesDrawn(false);
  Run(1);
  EXPECT_FALSE(hider->Hidden());
  EXPECT_EQ(hiddenCount(), 0);
}

// Surfaces that cannot come nearer than the nearest found so far are not measured exactly;
// the distance is still the exact nearest, frame by frame, through a whole aim and shot.
TEST_F(ArcherCloseUpHiderTest, TheDistanceIsTheExactNearestOfAllSurfaces) {
  auto* hider = camera->GetComponent<ArcherCloseUpHider>();
  ASSERT_NE(hider, nullptr);
  const platform::Transform& rig = camera->Camera()->transform();
  auto exact = [&] {
    const Vector3 eye = camera->Camera()->transform().position();
    float nearest = std::numeric_limits<float>::max();
    for (const platform::Renderer* r :
         player->gameObject().GetComponentsInChildren<platform::Renderer>(true)) {
      if (r->transform().IsChildOf(rig) || !r->gameObject().activeInHierarchy()) continue;
      const Bounds b = r->bounds();
      nearest = std::min(nearest, glm::length(eye - glm::clamp(eye, b.min(), b.max())));
    }
    return nearest;
  };
  PressAndDrag(std::vector<Vector2>(40, Vector2(0.0f)));
  int near = 0;
  for (int i = 0; i < 160; ++i) {
    Run(1);
    EXPECT_EQ(hider->Distance(), exact()) << "frame " << i;
    near += hider->Distance() < ArcherCloseUpHider::kHideDistance;
  }
  EXPECT_GT(near, 10) << "the camera came close";
}
