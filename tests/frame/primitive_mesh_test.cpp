/*
 * Checks the geometry that frames are drawn from: the triangle lists of the primitive shapes, the
 * camera matrices, and the frustum test that skips meshes out of view. The shape test runs once
 * per shape and walks its triangles, gathering bounds as it goes. The other two build a clip
 * matrix as projection times view and look at where known points and boxes end up.
 */
#include "platform/frame/primitive_mesh.h"
#include "platform/frame/render_frame.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

struct ShapeCase {
  MeshShape shape;
  const char* name;
  // Extents of the unscaled shape around its own origin, as corners of a box.
  Vector3 expectedMin;
  Vector3 expectedMax;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, IsClosedOutwardWoundAndSizedAsDocumented) {
  const ShapeCase& c = GetParam();
  const std::vector<MeshVertex> mesh = BuildPrimitiveMesh(c.shape);
  ASSERT_FALSE(mesh.empty());
  // Vertices are not indexed: three in a row make one triangle.
  ASSERT_EQ(mesh.size() % 3, 0u);
  // Starts inside out, so the first vertex replaces both bounds.
  Vector3 lo(1e9f), hi(-1e9f);
  for (size_t i = 0; i < mesh.size(); i += 3) {
    const Vector3& a = mesh[i].position;
    const Vector3& b = mesh[i + 1].position;
    const Vector3& d = mesh[i + 2].position;
    // Counter-clockwise corners give a cross product that points out of the face; its length is
    // twice the area, so near zero means a collapsed triangle.
    const Vector3 face = glm::cross(b - a, d - a);
    ASSERT_GT(glm::length(face), 1e-7f) << c.name << ": degenerate triangle " << i / 3;
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = mesh[i + static_cast<size_t>(k)];
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      // Flat shading: the normal is the face's, and the winding agrees with it.
      EXPECT_GT(glm::dot(glm::normalize(face), v.normal), 0.999f) << c.name;
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    // Every face looks away from the centre (all shapes are convex); the plane looks up.
    const Vector3 centroid = (a + b + d) / 3.0f;
    if (c.shape == MeshShape::Plane) {
      EXPECT_GT(face.y, 0.0f);
    } else {
      // The origin lies inside these shapes, so an outward face points the same way as the line
      // from the origin to its centroid.
      EXPECT_GT(glm::dot(face, centroid), 0.0f) << c.name << " triangle " << i / 3;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    // The tolerance leaves room for round shapes, whose flat facets may fall slightly short of the
    // true radius.
    EXPECT_NEAR(lo[axis], c.expectedMin[axis], 0.02f) << c.name << " axis " << axis;
    EXPECT_NEAR(hi[axis], c.expectedMax[axis], 0.02f) << c.name << " axis " << axis;
  }
}

// The last argument names each test after its shape. Names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(ShapeCase{MeshShape::Box, "box", Vector3(-0.5f), Vector3(0.5f)},
                      ShapeCase{MeshShape::Sphere, "sphere", Vector3(-0.5f), Vector3(0.5f)},
                      ShapeCase{MeshShape::Capsule, "capsule", Vector3(-0.5f, -1.0f, -0.5f),
                                Vector3(0.5f, 1.0f, 0.5f)},
                      ShapeCase{MeshShape::Cylinder, "cylinder", Vector3(-0.5f, -1.0f, -0.5f),
                                Vector3(0.5f, 1.0f, 0.5f)},
                      ShapeCase{MeshShape::Plane, "plane", Vector3(-0.5f, 0.0f, -0.5f),
                                Vector3(0.5f, 0.0f, 0.5f)}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

TEST(ViewMatrixTest, PutsWhatIsAheadOfTheCameraInFrontAndKeepsRightOnTheRight) {
  ViewSetup view;
  view.position = Vector3(0, 2, -5);
  view.rotation = math::Euler(0, 90, 0);  // looking along +x
  // Vectors are columns, so the view matrix on the right is applied first.
  const Matrix4 clip = ProjectionMatrix(view, 9.0f / 16.0f) * ViewMatrix(view);
  auto project = [&](Vector3 p) {
    const Vector4 c = clip * Vector4(p, 1.0f);
    // Dividing by w turns clip coordinates into screen ones, where visible points lie between -1
    // and 1.
    return Vector3(c) / c.w;
  };
  const Vector3 ahead = project(Vector3(10, 2, -5));
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
  EXPECT_GT(ahead.z, -1.0f);
  EXPECT_LT(ahead.z, 1.0f);
  // With yaw 90 the camera's right is -z in the world; it must land right of centre.
  EXPECT_GT(project(Vector3(10, 2, -7)).x, 0.1f);
  // Up stays up.
  EXPECT_GT(project(Vector3(10, 4, -5)).y, 0.1f);
  // Behind the camera is outside the depth range.
  const Vector4 behind = clip * Vector4(-10, 2, -5, 1);
  // Checked before any division: with a negative w the divide flips the signs, and a point behind
  // could seem to be in view.
  EXPECT_LT(behind.w, 0.0f);
}

TEST(ViewFrustumTest, CullsOnlyMeshesWhollyOutOfView) {
  ViewSetup view;
  view.position = Vector3(0, 0, 0);
  // Puts the box at 150 beyond the far plane, since it begins at 149.5.
  view.farPlane = 100.0f;
  const ViewFrustum frustum(ProjectionMatrix(view, 9.0f / 16.0f) * ViewMatrix(view));
  struct Case {
    const char* what;
    Vector3 position;
    float scale;
    bool outside;
  };
  // The camera looks along +z from the origin. The box at x 30 scaled by 60 spans x 0 to 60 and z
  // -20 to 40, so it reaches the line of sight although its centre is outside. The one at z -0.2
  // extends forward to 0.3.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 1.0f, false},
      {"behind", {0, 0, -10}, 1.0f, true},
      {"far beyond the far plane", {0, 0, 150}, 1.0f, true},
      {"off to the side", {30, 0, 10}, 1.0f, true},
      {"centre off to the side but big enough to reach in", {30, 0, 10}, 60.0f, false},
      {"just behind the near plane, overlapping it", {0, 0, -0.2f}, 1.0f, false},
  };
  for (const Case& c : cases) {
    MeshDraw mesh;
    mesh.shape = MeshShape::Box;
    // Scale is applied before the translation, so the position is not scaled with it.
    mesh.model = glm::scale(glm::translate(Matrix4(1.0f), c.position), Vector3(c.scale));
    EXPECT_EQ(OutsideView(frustum, mesh), c.outside) << c.what;
  }
}

}  // namespace
}  // namespace platform
