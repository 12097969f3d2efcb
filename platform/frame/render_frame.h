#pragma once
// What the 3D renderer draws in one frame, gathered from the scene: the camera, the
// light and sky, mesh instances, particles and trails. Plain data so the drawing code
// never walks the scene itself.

#include <vector>

#include "platform/frame/primitive_mesh.h"
#include "platform/math/math.h"

namespace platform {

struct ViewSetup {
  Vector3 position{0.0f, 4.0f, -8.0f};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 300.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height
};

struct PointLightDraw {
  Vector3 position{0.0f};
  Vector3 color{1.0f};  // times intensity
  float range = 10.0f;
};

struct Environment {
  // The direction the sunlight travels in.
  Vector3 lightDirection = glm::normalize(Vector3(-0.4f, -1.0f, 0.55f));
  Vector3 lightColor{1.0f, 0.96f, 0.88f};
  float lightIntensity = 0.85f;
  Vector3 skyZenith{0.33f, 0.58f, 0.92f};
  Vector3 skyHorizon{0.80f, 0.89f, 0.97f};
  Vector3 groundAmbient{0.36f, 0.33f, 0.30f};
  Vector3 skyAmbient{0.55f, 0.62f, 0.72f};
  float fogStart = 30.0f;
  float fogEnd = 120.0f;
  // The nearest few are used (kMaxPointLights).
  std::vector<PointLightDraw> pointLights;
};

inline constexpr int kMaxPointLights = 4;

struct MeshDraw {
  MeshShape shape = MeshShape::Box;
  Matrix4 model{1.0f};
  Vector4 color{1.0f};
  // Added on top of the lit colour (a hit flash); alpha 1 draws the colour unlit.
  Vector4 emission{0.0f};
  bool castShadow = true;
  // Drawn after the whole scene and over it (a marker that nothing may hide): the
  // material's shader is "overlay".
  bool overlay = false;
};

struct ParticleDraw {
  Vector3 position{0.0f};
  float size = 0.1f;
  Vector4 color{1.0f};
  // Non-zero: the quad is stretched along this world direction by its length (sparks
  // drawn as streaks); zero: a plain camera-facing quad.
  Vector3 stretch{0.0f};
};

struct StripPoint {
  Vector3 position{0.0f};
  float width = 0.1f;
  Vector4 color{1.0f};
};

struct StripDraw {
  std::vector<StripPoint> points;  // oldest first
};

struct RenderFrame {
  ViewSetup camera;
  Environment environment;
  Vector4 clearColor{0.80f, 0.89f, 0.97f, 1.0f};
  bool drawSky = true;
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  std::vector<StripDraw> trails;

  void Clear() {
    meshes.clear();
    particles.clear();
    trails.clear();
  }
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshInstances = 0;
  int culled = 0;  // mesh instances outside the view
  int particles = 0;
  int trails = 0;
  int uiElements = 0;
};

// The camera's view and projection for GL clip space (the engine is left-handed with +Z
// forward; GL looks down -Z, so the view mirrors z).
Matrix4 ViewMatrix(const ViewSetup& view);
Matrix4 ProjectionMatrix(const ViewSetup& view, float aspect);

// The six planes of a view volume (inside: dot(plane.xyz, p) + plane.w >= 0).
struct ViewFrustum {
  explicit ViewFrustum(const Matrix4& viewProjection);
  // Whether a sphere lies wholly outside.
  bool Outside(const Vector3& center, float radius) const;
  Vector4 planes[6];
};

// Whether a mesh is certainly out of view (tested by its bounding sphere).
bool OutsideView(const ViewFrustum& frustum, const MeshDraw& mesh);

}  // namespace platform
