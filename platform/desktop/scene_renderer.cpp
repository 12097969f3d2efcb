/*
 * Turns the plain lists of a RenderFrame into GL draw calls. Initialize builds the shaders, one
 * mesh per shape and the buffers for instances and strips; Draw does nothing until that has
 * succeeded. Draw sets the shared blend, depth and culling state and runs the passes in a fixed
 * order, with each pass relying on the state left by the one before. A pass collects its data in a
 * reused scratch list, uploads it and draws it instanced or as one run of triangles, adding to the
 * caller's FrameStats.
 */
#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <initializer_list>

#include "platform/desktop/scene_shaders.h"

namespace platform::desktop {

namespace {

// With a buffer bound, GL takes the attribute's byte offset through a pointer parameter, hence the
// cast.
void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

void SetVec3(GLint location, const Vector3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}

// World-space bounds of a primitive placed by `model`.
void WorldBounds(MeshShape shape, const Matrix4& model, Vector3& lo, Vector3& hi) {
  // Half sizes in the shape's own space: 1 unit along each side, except that capsules and
  // cylinders are 2 high and a plane is flat.
  Vector3 half(0.5f);
  if (shape == MeshShape::Capsule || shape == MeshShape::Cylinder) half.y = 1.0f;
  if (shape == MeshShape::Plane) half.y = 0.0f;
  // Starts inside out, so the first corner replaces both limits.
  lo = Vector3(1e30f);
  hi = Vector3(-1e30f);
  // The three bits of i pick the sign on each axis: i = 5 gives +x, -y, +z. Transforming all eight
  // corners keeps the box right for turned meshes, though it may be larger than the mesh itself.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                         (i & 4) ? half.z : -half.z);
    const Vector3 p = Vector3(model * Vector4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

// A float attribute of a vertex stream: component count and byte offset.
struct StreamAttribute {
  GLint components;
  size_t offset;
};

// A vertex array over one buffer of interleaved float attributes 0, 1, 2, ...; with
// `perInstance` every attribute advances once per instance.
void MakeStream(GLuint& vao, GLuint& buffer, GLsizei stride,
                std::initializer_list<StreamAttribute> attributes, bool perInstance) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &buffer);
  glBindVertexArray(vao);
  // Must be bound before the attribute pointers are set, because each pointer remembers the buffer
  // bound at that moment. Draws can then refill the buffer without describing the attributes
  // again.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  GLuint index = 0;
  for (const StreamAttribute& a : attributes) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, a.components, GL_FLOAT, GL_FALSE, stride, Offset(a.offset));
    if (perInstance) glVertexAttribDivisor(index, 1);
    ++index;
  }
}

}  // namespace

// Needs the GL context to be current still; names that are zero are skipped.
SceneRenderer::~SceneRenderer() {
  for (ShapeMesh& s : shapes_) {
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.vertices) glDeleteBuffers(1, &s.vertices);
    if (s.instances) glDeleteBuffers(1, &s.instances);
  }
  GLuint vaos[] = {emptyVao_, shadowVao_, particleVao_, stripVao_};
  GLuint buffers[] = {shadowBuffer_, particleBuffer_, stripBuffer_};
  for (GLuint v : vaos) {
    if (v) glDeleteVertexArrays(1, &v);
  }
  for (GLuint b : buffers) {
    if (b) glDeleteBuffers(1, &b);
  }
}

// Stops at the first shader that fails to build, before any buffer is made. ready_ is set last, so
// Draw never runs with a partial set of resources.
bool SceneRenderer::Initialize() {
  if (!meshShader_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment) ||
      !skyShader_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) ||
      !shadowShader_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) ||
      !particleShader_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment) ||
      !stripShader_.Build("strip", shaders::kStripVertex, shaders::kStripFragment)) {
    return false;
  }
  for (int i = 0; i < kMeshShapeCount; ++i) {
    ShapeMesh& s = shapes_[static_cast<size_t>(i)];
    const std::vector<MeshVertex> mesh = BuildPrimitiveMesh(static_cast<MeshShape>(i));
    s.vertexCount = static_cast<int>(mesh.size());
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vertices);
    glGenBuffers(1, &s.instances);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(MeshVertex)),
                 mesh.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    // From here the attribute pointers refer to the instance buffer, while 0 and 1 keep reading
    // the shape's vertices.
    glBindBuffer(GL_ARRAY_BUFFER, s.instances);
    // Attributes 2 to 7 read 24 floats in a row from each instance, four at a time, because one
    // attribute holds at most four. For a = 4 the offset is 64 bytes, just past the 16 floats of
    // the matrix.
    for (GLuint a = 0; a < 6; ++a) {
      glEnableVertexAttribArray(2 + a);
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            Offset(a * 4 * sizeof(float)));
      // Advances once per instance rather than per vertex, so a whole mesh shares one matrix and
      // colour.
      glVertexAttribDivisor(2 + a, 1);
    }
  }
  // The core profile refuses to draw without a vertex array, even when no attribute is read, as in
  // DrawSky.
  glGenVertexArrays(1, &emptyVao_);

  MakeStream(
      shadowVao_, shadowBuffer_, sizeof(ShadowInstance),
      {{3, 0}, {1, offsetof(ShadowInstance, radius)}, {1, offsetof(ShadowInstance, strength)}},
      true);
  MakeStream(
      particleVao_, particleBuffer_, sizeof(ParticleInstance),
      {{4, 0}, {4, offsetof(ParticleInstance, color)}, {4, offsetof(ParticleInstance, stretch)}},
      true);
  // Strip vertices are written out in full, so they advance per vertex, unlike the two streams
  // above.
  MakeStream(stripVao_, stripBuffer_, sizeof(StripVertex),
             {{3, 0}, {4, offsetof(StripVertex, color)}}, false);
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// Solid meshes come first, then the sky, shadows, see-through meshes, trails, particles and
// finally the overlay markers. Blended passes need the solid image and its depth to be there
// already.
void SceneRenderer::Draw(const RenderFrame& frame, int width, int height, FrameStats& stats) {
  if (!ready_ || width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Matrix4 view = ViewMatrix(frame.camera);
  const Matrix4 viewProjection = ProjectionMatrix(frame.camera, aspect) * view;

  glViewport(0, 0, width, height);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
#if defined(ARCHERY_GLES)
  glClearDepthf(1.0f);
#else
  glClearDepth(1.0);
#endif
  // glClear leaves depth alone while the depth mask is off, so the mask is turned on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal rather than less, so that the sky at the far plane still passes against the
  // cleared depth of 1.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The mirrored view turns the outward (engine) winding into clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  DrawMeshes(frame, viewProjection, false, stats);
  if (frame.drawSky) DrawSky(frame, viewProjection, stats);

  glEnable(GL_BLEND);
  // Alpha has its own factors so the target stays opaque: a source alpha of 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Shadows are tested against depth but don't write it, so overlapping blobs don't cut into each
  // other.
  glDepthMask(GL_FALSE);
  DrawShadows(frame, viewProjection, stats);
  glDepthMask(GL_TRUE);
  DrawMeshes(frame, viewProjection, true, stats);
  // Trails and particles don't write depth either, so their quads can't hide one another; culling
  // goes off as well because a quad may face either way.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawTrails(frame, viewProjection, stats);
  DrawParticles(frame, view, viewProjection, stats);
  glDepthMask(GL_TRUE);
  // Markers over everything: a fresh depth buffer keeps their own faces in order.
  if (std::any_of(frame.meshes.begin(), frame.meshes.end(),
                  [](const MeshDraw& m) { return m.overlay; })) {
    // Relies on the depth mask having just been turned back on. It has to follow every other pass,
    // since the scene's depth is lost here.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawMeshes(frame, viewProjection, false, stats, true);
  }
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const RenderFrame& frame, const Matrix4& viewProjection,
                            FrameStats& stats) {
  // Drawn after the opaque meshes at the far plane, so only uncovered pixels pay for it.
  skyShader_.Use();
  const Matrix4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(skyShader_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(inverse));
  const Environment& env = frame.environment;
  SetVec3(skyShader_.Uniform("uZenith"), env.skyZenith);
  SetVec3(skyShader_.Uniform("uHorizon"), env.skyHorizon);
  SetVec3(skyShader_.Uniform("uSunDirection"), math::SafeNormalize(env.lightDirection));
  SetVec3(skyShader_.Uniform("uSunColor"), env.lightColor);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // the screen triangle is wound for no particular side
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Culling and depth writes go back to what Draw had set, because the passes that follow count on
  // them.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
  ++stats.triangles;
}

// Draws the meshes of one pass, chosen by opacity and the overlay flag, with one instanced call
// per shape in use. It runs up to three times a frame, so the scratch lists are emptied at the
// start of each run.
void SceneRenderer::DrawMeshes(const RenderFrame& frame, const Matrix4& viewProjection,
                               bool transparent, FrameStats& stats, bool overlay) {
  for (auto& batch : batches_)
    batch.clear();
  order_.clear();
  const ViewFrustum frustum(viewProjection);
  for (int i = 0; i < static_cast<int>(frame.meshes.size()); ++i) {
    const MeshDraw& m = frame.meshes[static_cast<size_t>(i)];
    if (m.color.a <= 0.0f) continue;
    // An alpha of 0.999 or more counts as solid. The pass is checked before the view, so a mesh
    // out of sight is counted as culled only in the pass it belongs to.
    if ((m.color.a < 0.999f) != transparent || m.overlay != overlay) continue;
    if (OutsideView(frustum, m)) {
      ++stats.culled;
      continue;
    }
    order_.push_back(i);
  }
  if (order_.empty()) return;
  if (transparent) {
    // Far to near, so overlapping see-through meshes blend in the right order.
    const Vector3 eye = frame.camera.position;
    // Compares squared distances from the eye to each mesh's origin, the fourth column of its
    // matrix, which gives the same order as true distances without a square root.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
      const Vector3 pa(frame.meshes[static_cast<size_t>(a)].model[3]);
      const Vector3 pb(frame.meshes[static_cast<size_t>(b)].model[3]);
      return math::SqrMagnitude(pa - eye) > math::SqrMagnitude(pb - eye);
    });
  }
  for (int index : order_) {
    const MeshDraw& m = frame.meshes[static_cast<size_t>(index)];
    MeshInstance instance;
    std::memcpy(instance.model, glm::value_ptr(m.model), sizeof(instance.model));
    std::memcpy(instance.color, glm::value_ptr(m.color), sizeof(instance.color));
    std::memcpy(instance.emission, glm::value_ptr(m.emission), sizeof(instance.emission));
    // The shape's number is the index into both batches_ and shapes_, which must stay in step.
    batches_[static_cast<size_t>(m.shape)].push_back(instance);
  }

  meshShader_.Use();
  glUniformMatrix4fv(meshShader_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  const Environment& env = frame.environment;
  SetVec3(meshShader_.Uniform("uLightDirection"), math::SafeNormalize(env.lightDirection));
  SetVec3(meshShader_.Uniform("uLightColor"), env.lightColor * env.lightIntensity);
  SetVec3(meshShader_.Uniform("uSkyAmbient"), env.skyAmbient);
  SetVec3(meshShader_.Uniform("uGroundAmbient"), env.groundAmbient);
  SetVec3(meshShader_.Uniform("uCameraPosition"), frame.camera.position);
  SetVec3(meshShader_.Uniform("uFogColor"), env.skyHorizon);
  // Keeps the end at least 0.01 past the start, so the fog range can't be empty or reversed: 50
  // and 50 become 50 and 50.01.
  glUniform2f(meshShader_.Uniform("uFogRange"), env.fogStart,
              std::max(env.fogEnd, env.fogStart + 0.01f));
  // The point lights nearest the camera.
  nearLights_ = env.pointLights;
  const Vector3 eye = frame.camera.position;
  // Sorts a copy, as the frame itself is const, so that the limit below drops the farthest lights.
  std::sort(nearLights_.begin(), nearLights_.end(),
            [&](const PointLightDraw& a, const PointLightDraw& b) {
              return math::SqrMagnitude(a.position - eye) < math::SqrMagnitude(b.position - eye);
            });
  const int lights = std::min(static_cast<int>(nearLights_.size()), kMaxPointLights);
  // Zeroed and uploaded at full length, so unused slots never hold values from an earlier upload;
  // uPointCount says how many are filled.
  float positions[kMaxPointLights * 4] = {};
  float colors[kMaxPointLights * 3] = {};
  for (int i = 0; i < lights; ++i) {
    const PointLightDraw& l = nearLights_[static_cast<size_t>(i)];
    positions[i * 4 + 0] = l.position.x;
    positions[i * 4 + 1] = l.position.y;
    positions[i * 4 + 2] = l.position.z;
    // A range of zero or less is raised to 0.01, so the shader never receives a range of zero.
    positions[i * 4 + 3] = std::max(l.range, 0.01f);
    colors[i * 3 + 0] = l.color.r;
    colors[i * 3 + 1] = l.color.g;
    colors[i * 3 + 2] = l.color.b;
  }
  glUniform1i(meshShader_.Uniform("uPointCount"), lights);
  glUniform4fv(meshShader_.Uniform("uPointPositionRange"), kMaxPointLights, positions);
  glUniform3fv(meshShader_.Uniform("uPointColor"), kMaxPointLights, colors);
  for (size_t s = 0; s < shapes_.size(); ++s) {
    const auto& batch = batches_[s];
    if (batch.empty()) continue;
    const ShapeMesh& shape = shapes_[s];
    glBindVertexArray(shape.vao);
    glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
    // Gives the buffer new storage on each upload. The same buffer serves several passes in a
    // frame, and the driver need not wait for an earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(MeshInstance)),
                 batch.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, shape.vertexCount, static_cast<GLsizei>(batch.size()));
    ++stats.drawCalls;
    // Counts triangles over all instances: 36 vertices drawn 5 times add 12 * 5 = 60.
    stats.triangles += shape.vertexCount / 3 * static_cast<int>(batch.size());
    stats.meshInstances += static_cast<int>(batch.size());
  }
}

void SceneRenderer::DrawShadows(const RenderFrame& frame, const Matrix4& viewProjection,
                                FrameStats& stats) {
  // Blob shadows: each small caster darkens the top of the highest opaque mesh below it
  // that is wide enough to hold its shadow (so leaves never shade the top of their trunk).
  // Large meshes (level blocks, the ground) only receive.
  constexpr float kLargestCaster = 4.0f;
  std::vector<Receiver>& bounds = receivers_;
  // Index i here matches frame.meshes[i]. The boxes are worked out once up front because every
  // caster is compared with all the meshes.
  bounds.resize(frame.meshes.size());
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    WorldBounds(frame.meshes[i].shape, frame.meshes[i].model, bounds[i].lo, bounds[i].hi);
  }
  shadowScratch_.clear();
  for (size_t c = 0; c < frame.meshes.size(); ++c) {
    const MeshDraw& m = frame.meshes[c];
    if (!m.castShadow || m.color.a <= 0.0f) continue;
    const Vector3 lo = bounds[c].lo, hi = bounds[c].hi;
    // The longer horizontal side of the box, so turning a mesh can enlarge it: a unit cube turned
    // by 45 degrees measures about 1.41.
    const float footprint = std::max(hi.x - lo.x, hi.z - lo.z);
    if (footprint > kLargestCaster) continue;
    const Vector3 center = (lo + hi) * 0.5f;
    // Stands for "nothing found below"; the test after the loop uses -1e29, so it needs no exact
    // float comparison.
    float ground = -1e30f;
    for (size_t r = 0; r < frame.meshes.size(); ++r) {
      if (r == c || frame.meshes[r].color.a < 0.999f) continue;
      const Receiver& b = bounds[r];
      // Only the caster's centre has to lie over the receiver's box, so a shadow may reach past
      // the edge.
      if (center.x < b.lo.x || center.x > b.hi.x || center.z < b.lo.z || center.z > b.hi.z)
        continue;
      // The receiver's narrower side must be at least 80% of the caster's footprint: a caster 2
      // wide needs 1.6.
      if (std::min(b.hi.x - b.lo.x, b.hi.z - b.lo.z) < footprint * 0.8f) continue;
      // The 0.05 of slack lets a caster that has sunk slightly into its ground still find it, in
      // which case height is a little below zero.
      if (b.hi.y <= lo.y + 0.05f) ground = std::max(ground, b.hi.y);
    }
    if (ground < -1e29f) continue;
    const float height = lo.y - ground;
    if (height > 6.0f) continue;
    // The blob grows and fades with height. For a footprint of 1 at height 3 the radius is 0.62 *
    // 1.24, about 0.77, and the strength for a solid mesh is 0.42 * 0.5 = 0.21. From height 5.1 up
    // to the limit of 6 the fade stays at 0.15.
    const float radius = 0.62f * footprint * (1.0f + height * 0.08f);
    ShadowInstance s{{center.x, ground + 0.015f, center.z},
                     radius,
                     0.42f * m.color.a * std::clamp(1.0f - height / 6.0f, 0.15f, 1.0f)};
    shadowScratch_.push_back(s);
  }
  if (shadowScratch_.empty()) return;
  shadowShader_.Use();
  glUniformMatrix4fv(shadowShader_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(shadowScratch_.size() * sizeof(ShadowInstance)),
               shadowScratch_.data(), GL_STREAM_DRAW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // A negative offset pulls the blobs towards the camera. Together with the lift of 0.015 above
  // the ground, it keeps them from flickering against the surface they lie on.
  glPolygonOffset(-1.0f, -4.0f);
  glDisable(GL_CULL_FACE);
  // Every attribute of this stream is per instance, so the four corners can differ only by their
  // vertex index.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowScratch_.size()));
  glEnable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  ++stats.drawCalls;
  stats.triangles += 2 * static_cast<int>(shadowScratch_.size());
}

void SceneRenderer::DrawParticles(const RenderFrame& frame, const Matrix4& view,
                                  const Matrix4& viewProjection, FrameStats& stats) {
  if (frame.particles.empty()) return;
  const Vector3 eye = frame.camera.position;
  // Borrows the index list that DrawMeshes uses, which is free again by now, and overwrites all of
  // it.
  order_.resize(frame.particles.size());
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i] = static_cast<int>(i);
  // Far to near, since blended particles depend on the order in which they are drawn.
  std::sort(order_.begin(), order_.end(), [&](int a, int b) {
    return math::SqrMagnitude(frame.particles[static_cast<size_t>(a)].position - eye) >
           math::SqrMagnitude(frame.particles[static_cast<size_t>(b)].position - eye);
  });
  particleScratch_.clear();
  for (int i : order_) {
    const ParticleDraw& p = frame.particles[static_cast<size_t>(i)];
    // Invisible particles are left out here, so stats.particles counts only those sent to be
    // drawn.
    if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
    particleScratch_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                                {p.color.r, p.color.g, p.color.b, p.color.a},
                                {p.stretch.x, p.stretch.y, p.stretch.z, 0.0f}});
  }
  if (particleScratch_.empty()) return;
  // Rows of the view's rotation are the camera axes; z was mirrored, x and y were not.
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  // glm indexes the column first, so taking [1] from three columns reads one row.
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  particleShader_.Use();
  glUniformMatrix4fv(particleShader_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  SetVec3(particleShader_.Uniform("uCameraRight"), right);
  SetVec3(particleShader_.Uniform("uCameraUp"), up);
  SetVec3(particleShader_.Uniform("uCameraPosition"), frame.camera.position);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(ParticleInstance)),
               particleScratch_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleScratch_.size()));
  ++stats.drawCalls;
  stats.triangles += 2 * static_cast<int>(particleScratch_.size());
  stats.particles += static_cast<int>(particleScratch_.size());
}

void SceneRenderer::DrawTrails(const RenderFrame& frame, const Matrix4& viewProjection,
                               FrameStats& stats) {
  stripScratch_.clear();
  const Vector3 eye = frame.camera.position;
  for (const StripDraw& trail : frame.trails) {
    const auto& pts = trail.points;
    // A single point has no direction and forms no segment; such a trail isn't counted in the
    // stats.
    if (pts.size() < 2) continue;
    // Each segment becomes a quad turned to face the camera.
    auto side = [&](size_t i) {
      // Takes the direction from the previous point to the next, or from the point itself at
      // either end. Two segments that meet share the same edge there, so the ribbon bends without
      // a gap.
      const Vector3 along =
          pts[std::min(i + 1, pts.size() - 1)].position - pts[i == 0 ? 0 : i - 1].position;
      Vector3 s = glm::cross(along, eye - pts[i].position);
      // Half the width to each side of the point, at right angles to both the trail and the line
      // to the eye.
      return math::SafeNormalize(s) * (pts[i].width * 0.5f);
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vector3 s0 = side(i), s1 = side(i + 1);
      const StripPoint& a = pts[i];
      const StripPoint& b = pts[i + 1];
      auto vertex = [](const Vector3& p, const Vector4& c) {
        return StripVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}};
      };
      const StripVertex a0 = vertex(a.position - s0, a.color),
                        a1 = vertex(a.position + s0, a.color);
      const StripVertex b0 = vertex(b.position - s1, b.color),
                        b1 = vertex(b.position + s1, b.color);
      // Two separate triangles per segment, so 3 points give 2 segments and 12 vertices. Not using
      // a GL strip lets all trails share one draw call without being joined together.
      stripScratch_.insert(stripScratch_.end(), {a0, b0, b1, a0, b1, a1});
    }
    ++stats.trails;
  }
  if (stripScratch_.empty()) return;
  stripShader_.Use();
  glUniformMatrix4fv(stripShader_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glBindVertexArray(stripVao_);
  glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stripScratch_.size() * sizeof(StripVertex)),
               stripScratch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(stripScratch_.size()));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(stripScratch_.size() / 3);
}

}  // namespace platform::desktop
