/*
 * Fills the two lists of a frame afresh on each call: a fixed 3D view with ground, four turning
 * shapes and an arc of particles, and an interface with a titled panel and a button. The world
 * supplies only its clock, which turns the shapes, and the image size affects only the interface.
 */
#include "platform/desktop/scene_collector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/world.h"

namespace platform::desktop {

void SceneCollector::Collect(World& world, int width, int height, RenderFrame& frame,
                             UiDrawList& ui) {
  frame.Clear();
  ui.Clear();
  CollectScene(world, width, height, frame);
  CollectInterface(world, width, height, ui);
}

void SceneCollector::CollectScene(World& world, int, int, RenderFrame& frame) {
  // Placeholder view until the scene types are readable.
  const float t = static_cast<float>(world.clock().time);
  frame.camera.position = Vector3(0, 5.5f, -9.0f);
  frame.camera.rotation = math::Euler(24.0f, 0.0f, 0.0f);
  auto add = [&](MeshShape s, Vector3 p, Vector3 scale, Vector4 c, bool shadow = true) {
    MeshDraw m;
    m.shape = s;
    // glm::scale multiplies on the right, so a shape is scaled along its own axes first and then
    // turned and placed.
    m.model = glm::scale(math::TRS(p, math::Euler(0, t * 20.0f, 0), Vector3(1)), scale);
    m.color = c;
    m.castShadow = shadow;
    frame.meshes.push_back(m);
  };
  MeshDraw ground;
  ground.shape = MeshShape::Plane;
  ground.model = glm::scale(Matrix4(1.0f), Vector3(40, 1, 40));
  ground.color = Vector4(0.55f, 0.78f, 0.42f, 1);
  ground.castShadow = false;
  frame.meshes.push_back(ground);
  add(MeshShape::Box, {-2.5f, 0.5f, 1}, Vector3(1), {0.93f, 0.55f, 0.25f, 1});
  add(MeshShape::Sphere, {0, 0.75f, 0}, Vector3(1.5f), {0.35f, 0.6f, 0.95f, 1});
  add(MeshShape::Capsule, {2.4f, 1.0f, 1}, Vector3(1), {0.95f, 0.85f, 0.3f, 1});
  add(MeshShape::Cylinder, {1.2f, 0.5f, 4}, Vector3(1.2f, 0.5f, 1.2f), {0.8f, 0.4f, 0.7f, 1});
  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    ParticleDraw p;
    // The arc widens and climbs as it fades: i = 0 is at height 2.0 with alpha 1, and i = 39 at
    // height 3.56 with alpha of about 0.13.
    p.position = Vector3(std::cos(a) * (0.5f + i * 0.03f), 2.0f + i * 0.04f, std::sin(a) * 0.8f);
    p.size = 0.25f;
    p.color = Vector4(1.0f, 0.7f - i * 0.01f, 0.2f, 1.0f - i / 45.0f);
    frame.particles.push_back(p);
  }
}

void SceneCollector::CollectInterface(World&, int width, int height, UiDrawList& ui) {
  // Sizes are given for an image 1080 wide and scale with its width alone; at 540 wide s is 0.5
  // and the 80 unit title becomes 40 pixels.
  const float s = static_cast<float>(width) / 1080.0f;
  UiQuad panel;
  panel.rect = {{40 * s, 60 * s}, {static_cast<float>(width) - 40 * s, 220 * s}};
  panel.color = Vector4(0.1f, 0.12f, 0.2f, 0.55f);
  panel.cornerRadius = 30 * s;
  ui.Add(panel);
  UiLabel label;
  label.rect = panel.rect;
  label.text = "Renderer";
  label.fontSize = 80 * s;
  label.bold = true;
  ui.Add(label);
  UiQuad button;
  // Measured up from the bottom edge, and centred because 290 and 790 lie equally far from 540.
  button.rect = {{290 * s, static_cast<float>(height) - 260 * s},
                 {790 * s, static_cast<float>(height) - 110 * s}};
  button.color = Vector4(1.0f, 0.62f, 0.18f, 1);
  button.cornerRadius = 40 * s;
  ui.Add(button);
  UiLabel play;
  play.rect = button.rect;
  play.text = "PLAY";
  play.fontSize = 70 * s;
  play.bold = true;
  ui.Add(play);
}

}  // namespace platform::desktop
