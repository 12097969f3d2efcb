/*
 * Turns the world into two plain lists for drawing: a RenderFrame for the 3D view and a UiDrawList
 * for the interface. Collect empties both, then fills them in steps that each look up their
 * registry in the world and add nothing from it when it is absent. Meshes and chunk particles end
 * up in the same mesh list, so the frame must be cleared before either is gathered. Between calls
 * the collector keeps the sprite source, a reusable list of graphics and the set of warnings
 * already given.
 */
#include "platform/frame/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/debug_log.h"
#include "platform/frame/sprite_source.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

Vector4 ToVector(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
Vector3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// The unit mesh of a shape and the scale that gives it the renderer's size.
MeshShape ShapeFor(PrimitiveShape shape, const Vector3& size, Vector3& scale) {
  switch (shape) {
    case PrimitiveShape::Sphere:
      // Only x counts for a sphere: it is the diameter, and the unit sphere's diameter is 1.
      scale = Vector3(size.x);
      return MeshShape::Sphere;
    case PrimitiveShape::Capsule:
      // The unit mesh is 2 high, so the height is halved: size (1, 3, 1) gives a y scale of 1.5
      // and a shape 3 high. The z size is ignored, which keeps the cross-section round.
      scale = Vector3(size.x, size.y * 0.5f, size.x);
      return MeshShape::Capsule;
    case PrimitiveShape::Cylinder:
      scale = Vector3(size.x, size.y * 0.5f, size.x);
      return MeshShape::Cylinder;
    case PrimitiveShape::Plane:
      // The plane is flat, so its y size has no visible effect; a fixed 1 keeps a y size of 0 from
      // making the model matrix singular.
      scale = Vector3(size.x, 1.0f, size.z);
      return MeshShape::Plane;
    case PrimitiveShape::Box:
    case PrimitiveShape::Mesh:
      break;
  }
  scale = size;
  return MeshShape::Box;
}

// Pivots from 0.25 to 0.75 inclusive count as centred. `flip` is for the vertical axis, where
// pivots run upward but labels are laid out downward: a pivot of 1 is the top, which is Start
// there.
UiAlign AlignFromPivot(float pivot, bool flip) {
  if (pivot < 0.25f) return flip ? UiAlign::End : UiAlign::Start;
  if (pivot > 0.75f) return flip ? UiAlign::Start : UiAlign::End;
  return UiAlign::Center;
}

}  // namespace

void SceneCollector::WarnOnce(const std::string& message) {
  // The insert reports true only for a text not seen before, so a mesh drawn every frame is logged
  // once per collector.
  if (warned_.insert(message).second) DebugLog::LogWarning(message);
}

void SceneCollector::Collect(World& world, int /*width*/, int height, RenderFrame& frame,
                             UiDrawList& ui) {
  // This empties only the meshes, particles and trails; CollectView resets the camera and
  // environment itself.
  frame.Clear();
  ui.Clear();
  CollectView(world, frame);
  CollectMeshes(world, frame);
  CollectEffects(world, frame);
  CollectInterface(world, height, ui);
}

void SceneCollector::CollectView(World& world, RenderFrame& frame) {
  RenderRegistry* registry = world.FindSystem<RenderRegistry>();
  frame.camera = ViewSetup{};
  frame.environment = Environment{};
  Camera* camera = registry ? Camera::main() : nullptr;
  if (camera) {
    const Transform& t = camera->transform();
    frame.camera.position = t.position();
    frame.camera.rotation = t.rotation();
    frame.camera.fieldOfView = camera->fieldOfView;
    frame.camera.nearPlane = camera->nearClipPlane;
    frame.camera.farPlane = camera->farClipPlane;
    // The background colour is the top of the sky; it pales toward the horizon.
    const Vector3 top = Rgb(camera->backgroundColor);
    frame.environment.skyZenith = top;
    // Moves each channel 62% of the way to white: 0.5 becomes 0.5 + 0.62 * 0.5 = 0.81.
    frame.environment.skyHorizon = math::Lerp(top, Vector3(1.0f), 0.62f);
    frame.clearColor = Vector4(frame.environment.skyHorizon, 1.0f);
    // Fog is complete no farther than the far plane, which hides the cut there. A far plane of 300
    // gives fog from 42 to 140, one of 100 gives 30 to 100.
    frame.environment.fogEnd = std::min(camera->farClipPlane, 140.0f);
    frame.environment.fogStart = frame.environment.fogEnd * 0.3f;
  }
  if (!registry) return;
  bool sunFound = false;
  for (Light* light : registry->lights()) {
    if (light->type == LightType::Point) {
      // Every point light is passed on, in registry order; a negative intensity becomes 0 so that
      // it cannot darken the scene.
      frame.environment.pointLights.push_back({light->transform().position(),
                                               Rgb(light->color) * std::max(light->intensity, 0.0f),
                                               light->range});
      continue;
    }
    // The first light that is not a point light becomes the sun, and later ones are ignored. With
    // none, the Environment defaults stay in force.
    if (sunFound) continue;
    sunFound = true;
    frame.environment.lightDirection = math::SafeNormalize(light->direction());
    frame.environment.lightColor = Rgb(light->color);
    frame.environment.lightIntensity = std::max(light->intensity, 0.0f) * 0.68f;
    const Vector3 ambient = Rgb(light->ambient);
    frame.environment.skyAmbient = ambient * 1.2f;
    frame.environment.groundAmbient = ambient * 0.8f;
  }
}

void SceneCollector::CollectMeshes(World& world, RenderFrame& frame) {
  RenderRegistry* registry = world.FindSystem<RenderRegistry>();
  if (!registry) return;
  for (Renderer* r : registry->renderers()) {
    Vector3 scale;
    MeshDraw draw;
    if (r->shape() == PrimitiveShape::Mesh) {
      // No mesh files yet: a content mesh shows as its bounds.
      WarnOnce("renderer: mesh '" + r->meshName() + "' is drawn as its bounding box");
      const Bounds local = r->localBounds();
      draw.shape = MeshShape::Box;
      // The unit box is centred on the origin, so it is first scaled to the size of the bounds and
      // then moved to their centre, all in the renderer's local space before its world matrix
      // applies.
      draw.model = glm::scale(glm::translate(r->localToWorldMatrix(), local.center), local.size());
    } else {
      draw.shape = ShapeFor(r->shape(), r->size(), scale);
      draw.model = glm::scale(r->localToWorldMatrix(), scale);
    }
    const MaterialPtr& material = r->sharedMaterial();
    if (material) {
      draw.color = ToVector(material->color());
      const Color& e = material->emission();
      // The emission's alpha is its strength and is multiplied in here: (1, 0.5, 0) at alpha 0.4
      // adds (0.4, 0.2, 0). The alpha passed on starts at 0 because in MeshDraw a 1 there means
      // unlit.
      draw.emission = Vector4(e.r * e.a, e.g * e.a, e.b * e.a, 0.0f);
      if (material->shader() == "unlit" || material->shader() == "particle") draw.emission.a = 1.0f;
      if (material->shader() == "overlay") {
        draw.overlay = true;
        draw.emission.a = 1.0f;
      }
      // Other shaders are drawn opaque, so an alpha left in their material colour must not reach
      // the renderer. This includes "unlit" and "overlay".
      if (material->shader() != "transparent" && material->shader() != "particle")
        draw.color.a = 1.0f;
    }
    draw.castShadow = r->castShadows() && draw.shape != MeshShape::Plane && !draw.overlay;
    frame.meshes.push_back(draw);
  }
}

// Pieces are lit boxes, lifted by a share of their own colour so that they read bright
// against the scene even on their shaded side.
void SceneCollector::CollectChunks(const ParticleSystem& system, const Color& tint,
                                   RenderFrame& frame) {
  constexpr float kSelfLight = 0.45f;
  const bool local = system.simulationSpace() == ParticleSimulationSpace::Local;
  for (const Particle& p : system.particles()) {
    if (p.size <= 0.0f) continue;
    const Color c = p.color * tint;
    Quaternion rotation = p.rotation;
    // A local-space particle turns with its system: its own rotation applies first, then the
    // system's.
    if (local) rotation = system.transform().rotation() * rotation;
    MeshDraw draw;
    draw.shape = MeshShape::Box;
    // Read from right to left: scale, turn, then move. The unit box makes the particle's size its
    // edge length in world units.
    draw.model = glm::translate(Matrix4(1.0f), system.WorldPosition(p)) * glm::mat4_cast(rotation) *
                 glm::scale(Matrix4(1.0f), Vector3(p.size));
    draw.color = Vector4(c.r, c.g, c.b, 1.0f);
    // The zero alpha keeps the piece lit; this share is added on top of the lit colour.
    draw.emission = Vector4(c.r * kSelfLight, c.g * kSelfLight, c.b * kSelfLight, 0.0f);
    draw.castShadow = false;
    frame.meshes.push_back(draw);
  }
}

void SceneCollector::CollectEffects(World& world, RenderFrame& frame) {
  RenderRegistry* registry = world.FindSystem<RenderRegistry>();
  if (!registry) return;
  for (ParticleSystem* system : registry->particleSystems()) {
    const Color tint = system->render.material ? system->render.material->color() : Color::White();
    const bool streaks = system->render.mode == ParticleRenderMode::StretchedBillboard;
    const bool local = system->simulationSpace() == ParticleSimulationSpace::Local;
    // Chunks go into the mesh list instead of the particle list, so they skip the quads below.
    if (system->render.mode == ParticleRenderMode::Chunk) {
      CollectChunks(*system, tint, frame);
      continue;
    }
    for (const Particle& p : system->particles()) {
      const Color c = p.color * tint;
      ParticleDraw draw{system->WorldPosition(p), p.size, ToVector(c), Vector3(0.0f)};
      if (streaks) {
        // As long as the distance covered in a twentieth of a second.
        const Vector3 v = local ? system->transform().TransformDirection(p.velocity) : p.velocity;
        // The stretch is a world direction, hence the transform of local velocities above. A speed
        // of 8 gives a streak of 0.4; a particle at rest gives zero and is drawn as a plain quad.
        draw.stretch = v * 0.05f;
      }
      frame.particles.push_back(draw);
    }
  }
  // Kept as a double so that ages are subtracted before narrowing to float; a large clock value
  // would otherwise lose the small differences.
  const double now = world.clock().time;
  for (TrailRenderer* trail : registry->trails()) {
    StripDraw strip;
    const Color tint = trail->material ? trail->material->color() : Color::White();
    auto add = [&](const Vector3& position, float age) {
      strip.points.push_back({position, trail->WidthAt(age), ToVector(trail->ColorAt(age) * tint)});
    };
    for (const TrailPoint& p : trail->points())
      add(p.position, static_cast<float>(now - p.time));
    // The current position closes the strip with age 0, so the trail reaches its object even
    // between stored points. It is added last to keep the points oldest first.
    add(trail->transform().position(), 0.0f);
    // A strip needs two points to have a length; a trail with no stored points has just the one
    // added above.
    if (strip.points.size() >= 2) frame.trails.push_back(std::move(strip));
  }
}

void SceneCollector::CollectInterface(World& world, int height, UiDrawList& ui) {
  CanvasRegistry* canvases = world.FindSystem<CanvasRegistry>();
  if (!canvases) return;
  graphics_.clear();
  canvases->CollectDrawList(graphics_);
  const float screenTop = static_cast<float>(height);
  for (Graphic* g : graphics_) {
    const Color color = g->drawColor();
    // Invisible elements are dropped before any layout work is done for them.
    if (color.a <= 0.001f) continue;
    const Rect r = g->rectTransform().screenRect();
    // Screen rects are y up from the bottom; the painter works from the top.
    const UiRect rect{{r.x, screenTop - (r.y + r.height)}, {r.x + r.width, screenTop - r.y}};
    // The element's own turn, then each parent's about the parent's pivot.
    glm::mat3 placement(1.0f);
    bool turned = false;
    for (const RectTransform* rt = &g->rectTransform(); rt; rt = rt->parentRect()) {
      const float degrees = rt->rotationDegrees();
      // Skipping negligible turns leaves `turned` false for upright elements, so they keep the
      // identity placement.
      if (std::abs(math::DeltaAngle(0.0f, degrees)) < 0.01f) continue;
      const Rect pr = rt->screenRect();
      const Vector2 pivot(pr.x + rt->pivot.x * pr.width,
                          screenTop - (pr.y + rt->pivot.y * pr.height));
      // Multiplying on the left makes each parent's turn act after those of its children. The
      // pivots are already in the painter's y-down pixels, as TurnAbout expects.
      placement = TurnAbout(degrees, pivot) * placement;
      turned = true;
    }
    const Canvas* canvas = g->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // A graphic that is neither a Text nor an Image adds nothing to the list.
    if (auto* text = ComponentCast<Text>(g)) {
      UiLabel label;
      label.rect = rect;
      label.text = text->text;
      // Scale tweens on a label or its parents grow the type with the rectangle.
      float grown = 1.0f;
      for (const RectTransform* rt = &g->rectTransform(); rt; rt = rt->parentRect())
        grown *= std::abs(rt->transform().localScale().y);
      // A size of 32 on a canvas scaled by 1.5, under a parent shrunk to 0.5, gives 24 pixels. The
      // absolute value above keeps a mirrored element from getting a negative size.
      label.fontSize = text->fontSize * scale * grown;
      label.color = ToVector(color);
      label.bold = text->bold;
      const Vector2 placeAt = text->alignmentPivot();
      label.alignX = AlignFromPivot(placeAt.x, false);
      label.alignY = AlignFromPivot(placeAt.y, true);
      ui.Add(std::move(label));
      // PlaceLast acts on the newest item, so it must directly follow Add.
      if (turned) ui.PlaceLast(placement);
    } else if (auto* image = ComponentCast<Image>(g)) {
      UiQuad quad;
      quad.rect = rect;
      quad.color = ToVector(color);
      // Other image types keep the quad's default fill amount of 1 and are drawn whole.
      if (image->type == ImageType::Filled) {
        quad.fillAmount = image->fillAmount();
        quad.fill = image->fillMethod == FillMethod::Horizontal ? UiFill::Horizontal
                    : image->fillMethod == FillMethod::Vertical ? UiFill::Vertical
                                                                : UiFill::Radial;
        quad.fillFromEnd = image->fillOrigin == 1;
      }
      if (!image->sprite.empty()) {
        // Without a sprite source the name alone picks the shape. An image with no sprite skips
        // this and stays a plain, square-cornered quad.
        const SpriteLook look =
            sprites_ ? sprites_->Find(image->sprite) : SpriteLook::ForName(image->sprite);
        quad.texture = look.texture;
        quad.ellipse = look.round;
        // The look's radius is in reference pixels: 28 on a canvas scaled by 1.5 becomes 42.
        quad.cornerRadius = look.cornerRadius * scale;
      }
      ui.Add(quad);
      if (turned) ui.PlaceLast(placement);
    }
  }
}

}  // namespace platform
