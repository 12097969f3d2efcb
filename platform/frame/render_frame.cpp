/*
 * Builds the renderer's camera matrices and a cheap visibility test for meshes. A ViewFrustum
 * takes its six planes from a combined matrix, and OutsideView checks a mesh's bounding sphere
 * against them. The matrix must be projection times view, so that the planes lie in world space
 * like the mesh's model matrix.
 */
#include "platform/frame/render_frame.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {

// Radius of the sphere around a unit shape (before its model scale).
float UnitRadius(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      // Half the box's diagonal, sqrt(0.75) = 0.86603, rounded up so that the sphere never cuts a
      // corner; sqrt(1.25) and sqrt(0.5) below are rounded up too.
      return 0.8661f;
    case MeshShape::Sphere:
      return 0.5f;
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      return 1.1181f;
    case MeshShape::Plane:
      return 0.7072f;
  }
  return 1.0f;
}

}  // namespace

ViewFrustum::ViewFrustum(const Matrix4& viewProjection) {
  // glm indexes columns, so the transpose makes t[i] a row of the matrix.
  const Matrix4 t = glm::transpose(viewProjection);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  // Unit normals make a plane's result a distance that can be compared with a radius.
  for (Vector4& p : planes)
    p /= std::max(glm::length(Vector3(p)), 1e-12f);
}

bool ViewFrustum::Outside(const Vector3& center, float radius) const {
  for (const Vector4& p : planes) {
    if (glm::dot(Vector3(p), center) + p.w < -radius) return true;
  }
  return false;
}

bool OutsideView(const ViewFrustum& frustum, const MeshDraw& mesh) {
  // The longest axis keeps the sphere large enough under uneven scale.
  const float scale =
      std::max({glm::length(Vector3(mesh.model[0])), glm::length(Vector3(mesh.model[1])),
                glm::length(Vector3(mesh.model[2]))});
  return frustum.Outside(Vector3(mesh.model[3]), UnitRadius(mesh.shape) * scale);
}

Matrix4 ViewMatrix(const ViewSetup& view) {
  const Matrix4 cameraToWorld = math::TRS(view.position, view.rotation, Vector3(1.0f));
  return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 ProjectionMatrix(const ViewSetup& view, float aspect) {
  const float nearPlane = std::max(view.nearPlane, 0.001f);
  const float farPlane = std::max(view.farPlane, nearPlane + 0.01f);
  if (view.orthographic) {
    const float h = std::max(view.orthographicSize, 0.01f);
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  const float fov = std::clamp(view.fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

}  // namespace platform
