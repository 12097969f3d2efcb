#include "content/prefabs/camera_rig_prefab.h"

#include "content/prefabs/aim_button_prefab.h"
#include "game/camera/archer_close_up_hider.h"
#include "game/camera/camera_shake.h"
#include "game/camera/camera_system.h"
#include "game/player/player_shoot.h"
#include "platform/core/debug_log.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vector3;

GameObject* BuildCameraRig(platform::World& world) {
  GameObject* root = world.CreateGameObject("CameraRig");
  auto* system = root->AddComponent<CameraSystem>();
  GameObject* holder = world.CreateGameObject("Holder", &root->transform());
  holder->transform().SetLocalPosition(kEyeOffset);
  GameObject* thirdView = world.CreateGameObject("ThirdView", &holder->transform());
  thirdView->transform().SetLocalPosition(kThirdViewOffset);
  GameObject* camera = world.CreateGameObject("Camera", &holder->transform());
  camera->transform().SetLocalPosition(kThirdViewOffset);
  GameObject* lens = world.CreateGameObject("Lens", &camera->transform());
  lens->SetTag("MainCamera");
  auto* view = lens->AddComponent<platform::Camera>();
  // Wide enough that a whole wave fits across a portrait screen from its wave point.
  view->fieldOfView = 60.0f;
  // Close enough that the bow held out in the first-person view is drawn.
  view->nearClipPlane = 0.12f;
  view->farClipPlane = 300.0f;
  view->backgroundColor = platform::Color(0.55f, 0.74f, 0.92f, 1.0f);
  lens->AddComponent<CameraShake>();

  CameraSystem::SceneReferences refs;
  refs.thirdView = thirdView;
  refs.camera = camera;
  refs.holder = holder;
  system->SetSceneReferences(refs);
  return root;
}

}  // namespace

const platform::Prefab& CameraRigPrefab() {
  static const platform::Prefab prefab{"CameraRig", BuildCameraRig};
  return prefab;
}

GameObject* AddAiming(platform::World& world, GameObject& archer, bool minimalAimButton) {
  GameObject* rig = world.Instantiate(CameraRigPrefab(), &archer.transform());
  auto* system = rig ? rig->GetComponent<CameraSystem>() : nullptr;
  if (!system) return rig;
  // The archer gets out of the way of its own camera on the way to its eyes.
  rig->AddComponent<ArcherCloseUpHider>()->SetParts({&archer, system->Camera(), system->Camera()});
  if (auto* shoot = archer.GetComponent<PlayerShoot>()) {
    shoot->SetCameraController(system);
  } else {
    platform::DebugLog::LogWarning("AddAiming: '" + archer.name() + "' has no bow");
  }
  // Presses reach the aim button through the event system.
  world.GetSystem<platform::EventSystem>();
  if (!minimalAimButton) return rig;
  if (GameObject* canvas = world.Instantiate(AimCanvasPrefab())) BindAimButton(*canvas, *system);
  return rig;
}

}  // namespace content
