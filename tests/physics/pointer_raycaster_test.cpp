// A tap on a collider reaches its object's pointer handlers through a real ray cast.

#include <gtest/gtest.h>

#include "platform/input/scripted_input_driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_pointer_raycaster.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_down_trigger.h"

using namespace platform;

TEST(PhysicsPointerRaycasterTest, TapsOnCollidersReachTheirObjects) {
  World world;
  ScriptedInputDriver input;
  world.SetInputDriver(&input);
  world.GetSystem<PhysicsPointerRaycaster>();

  GameObject* cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* crate = world.CreateGameObject("Crate");
  crate->transform().SetPosition({0, 0, 6});
  crate->AddComponent<BoxCollider>();
  int presses = 0;
  float distance = 0.0f;
  crate->AddComponent<PointerDownTrigger>()->onPointerDown.Subscribe(
      [&](const PointerEventData& d) {
        ++presses;
        distance = d.distance;
      });
  world.Frame(1.0f / 60.0f);

  input.TouchAt(2, 0, {540, 960}, TouchPhase::Began);  // centre: straight ahead
  input.TouchAt(3, 0, {540, 960}, TouchPhase::Ended);
  input.TouchAt(5, 0, {20, 1900}, TouchPhase::Began);  // a corner: misses the crate
  input.TouchAt(6, 0, {20, 1900}, TouchPhase::Ended);
  world.RunFrames(6);
  EXPECT_EQ(presses, 1);
  EXPECT_NEAR(distance, 5.5f, 1e-3f);  // the box's near face
}
