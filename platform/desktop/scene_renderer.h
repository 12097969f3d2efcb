#pragma once
// Draws a RenderFrame with GL: a sky gradient, instanced lit primitives with fog, soft
// blob shadows under the shadow casters, camera-facing particles and trail strips.

#include <array>
#include <vector>

#include "platform/desktop/gl.h"
#include "platform/desktop/shader_program.h"
#include "platform/frame/render_frame.h"

namespace platform::desktop {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL context; returns false (logged) when a shader does not build.
  bool Initialize();
  // Draws into the bound framebuffer of `width` x `height` pixels and adds to `stats`.
  void Draw(const RenderFrame& frame, int width, int height, FrameStats& stats);

 private:
  struct MeshInstance {
    float model[16];
    float color[4];
    float emission[4];
  };
  struct ShadowInstance {
    float center[3];
    float radius;
    float strength;
  };
  struct ParticleInstance {
    float positionSize[4];
    float color[4];
    float stretch[4];
  };
  struct StripVertex {
    float position[3];
    float color[4];
  };
  struct ShapeMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint instances = 0;
    int vertexCount = 0;
  };

  void DrawSky(const RenderFrame& frame, const Matrix4& viewProjection, FrameStats& stats);
  void DrawMeshes(const RenderFrame& frame, const Matrix4& viewProjection, bool transparent,
                  FrameStats& stats, bool overlay = false);
  void DrawShadows(const RenderFrame& frame, const Matrix4& viewProjection, FrameStats& stats);
  void DrawParticles(const RenderFrame& frame, const Matrix4& view, const Matrix4& viewProjection,
                     FrameStats& stats);
  void DrawTrails(const RenderFrame& frame, const Matrix4& viewProjection, FrameStats& stats);

  ShaderProgram meshShader_;
  ShaderProgram skyShader_;
  ShaderProgram shadowShader_;
  ShaderProgram particleShader_;
  ShaderProgram stripShader_;
  std::array<ShapeMesh, kMeshShapeCount> shapes_{};
  GLuint emptyVao_ = 0;
  GLuint shadowVao_ = 0, shadowBuffer_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  GLuint stripVao_ = 0, stripBuffer_ = 0;
  bool ready_ = false;

  std::array<std::vector<MeshInstance>, kMeshShapeCount> batches_;
  std::vector<ShadowInstance> shadowScratch_;
  std::vector<ParticleInstance> particleScratch_;
  std::vector<StripVertex> stripScratch_;
  std::vector<int> order_;
  struct Receiver {
    Vector3 lo, hi;
  };
  std::vector<Receiver> receivers_;
  std::vector<PointLightDraw> nearLights_;
};

}  // namespace platform::desktop
