/*
 * Builds an interface-only scene: a camera, one canvas with a backdrop, two money counters and a
 * gauge, and the component that adds money on a timer. The showcase holds no link to the counters
 * and just calls MoneyHandler.
 */
#include "content/demo/money_scene.h"

#include "content/demo/money_showcase.h"
#include "content/prefabs/money_prefabs.h"
#include "content/prefabs/ui_kit.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace content {

void BuildMoneyScene(platform::World& world, platform::Scene& /*scene*/) {
  platform::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->AddComponent<platform::Camera>();
  camera->SetTag("MainCamera");
  platform::GameObject* root = ui::Canvas(world, "MoneyDemo", 0);
  ui::AddImage(ui::Stretched(world, "Backdrop", root), "fill", ui::palette::kBackdrop);
  AddMoneyCounter(world, root, ui::Vector2(40, -56));
  // Created before the flying counter because that takes it as an argument; it sits 200 from the
  // centre of the canvas.
  platform::GameObject* spawn = ui::Element(world, "CoinSpawn", root, ui::Vector2(0.5f),
                                            ui::Vector2(0, 200), ui::Vector2(10));
  AddFlyMoneyCounter(world, root, ui::Vector2(40, -190), spawn);
  AddMultiplierGauge(world, root, ui::Vector2(0.5f, 0.0f), ui::Vector2(0, 400));
  root->AddComponent<MoneyShowcase>();
}

}  // namespace content
