/*
 * Builds the basic shapes around the origin as plain triangle lists without indices, flat shaded
 * because the three vertices of a triangle share its face normal. The shape functions only supply
 * corners; MeshBuilder turns each face outward, so they need not track winding. A shape value
 * outside the enum gives an empty mesh.
 */
#include "platform/frame/primitive_mesh.h"

#include <cmath>

namespace platform {

namespace {

constexpr int kRoundSegments = 14;
constexpr int kSphereRings = 8;

class MeshBuilder {
 public:
  // `inside` is a point inside the (convex) shape that decides which way a face looks.
  explicit MeshBuilder(Vector3 inside) : inside_(inside) {}

  void Triangle(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (length < 1e-7f) return;  // pole triangles of a sphere collapse to nothing
    n /= length;
    // A normal pointing back towards the inside point means the face looks inward. Swapping two
    // corners reverses the winding, and the normal is negated to match it.
    if (glm::dot(n, (a + b + c) / 3.0f - inside_) < 0.0f) {
      std::swap(b, c);
      n = -n;
    }
    vertices_.push_back({a, n});
    vertices_.push_back({b, n});
    vertices_.push_back({c, n});
  }
  // The corners must follow the outline, since the quad is split along a to c. That is why Box
  // passes 0, 1, 3, 2.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::vector<MeshVertex> Take() { return std::move(vertices_); }

 private:
  Vector3 inside_;
  std::vector<MeshVertex> vertices_;
};

Vector3 RingPoint(float radius, float y, int segment) {
  // Segment 14 is a full turn and meets segment 0 again, so callers can use s + 1 without
  // wrapping.
  const float a = 2.0f * math::kPi * static_cast<float>(segment) / kRoundSegments;
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

std::vector<MeshVertex> Box() {
  MeshBuilder b(Vector3(0.0f));
  const float h = 0.5f;
  Vector3 p[8];
  for (int i = 0; i < 8; ++i) {
    // Each bit of the index picks the sign on one axis: corner 5, binary 101, is (h, -h, h).
    p[i] = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
  }
  b.Quad(p[0], p[1], p[3], p[2]);  // back (-z)
  b.Quad(p[4], p[5], p[7], p[6]);  // front (+z)
  b.Quad(p[0], p[2], p[6], p[4]);  // left (-x)
  b.Quad(p[1], p[3], p[7], p[5]);  // right (+x)
  b.Quad(p[0], p[1], p[5], p[4]);  // bottom
  b.Quad(p[2], p[3], p[7], p[6]);  // top
  return b.Take();
}

// A sphere of `radius` whose two halves are pulled apart by `stretch` along y (a
// capsule when stretch > 0).
std::vector<MeshVertex> RoundedShape(float radius, float stretch) {
  MeshBuilder b(Vector3(0.0f));
  auto point = [&](int ring, int segment, float offset) {
    const float polar = math::kPi * static_cast<float>(ring) / kSphereRings;
    return RingPoint(radius * std::sin(polar), radius * std::cos(polar) + offset, segment);
  };
  for (int ring = 0; ring < kSphereRings; ++ring) {
    // Both edges of a ring use the same offset, so ring 3 ends at y = +stretch and ring 4 starts
    // at -stretch, leaving the gap for the band. The ring count must be even to put an edge on the
    // equator.
    const float offset = ring < kSphereRings / 2 ? stretch : -stretch;
    for (int s = 0; s < kRoundSegments; ++s) {
      b.Quad(point(ring, s, offset), point(ring + 1, s, offset), point(ring + 1, s + 1, offset),
             point(ring, s + 1, offset));
    }
  }
  if (stretch > 0.0f) {
    // The straight band between the two half spheres.
    for (int s = 0; s < kRoundSegments; ++s) {
      const Vector3 top0 = RingPoint(radius, stretch, s), top1 = RingPoint(radius, stretch, s + 1);
      const Vector3 bot0 = RingPoint(radius, -stretch, s),
                    bot1 = RingPoint(radius, -stretch, s + 1);
      b.Quad(top0, bot0, bot1, top1);
    }
  }
  return b.Take();
}

std::vector<MeshVertex> Cylinder() {
  MeshBuilder b(Vector3(0.0f));
  // Here h is half the height, so the cylinder is 2 tall and 1 wide, like the capsule.
  const float r = 0.5f, h = 1.0f;
  const Vector3 top(0, h, 0), bottom(0, -h, 0);
  for (int s = 0; s < kRoundSegments; ++s) {
    const Vector3 t0 = RingPoint(r, h, s), t1 = RingPoint(r, h, s + 1);
    const Vector3 b0 = RingPoint(r, -h, s), b1 = RingPoint(r, -h, s + 1);
    b.Quad(t0, b0, b1, t1);
    b.Triangle(top, t0, t1);
    b.Triangle(bottom, b0, b1);
  }
  return b.Take();
}

std::vector<MeshVertex> FlatSquare(float half) {
  // A point below the square makes it face up. The corners as listed would face down, so both
  // triangles get flipped.
  MeshBuilder b(Vector3(0.0f, -1.0f, 0.0f));
  b.Quad({-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half});
  return b.Take();
}

}  // namespace

std::vector<MeshVertex> BuildPrimitiveMesh(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return Box();
    case MeshShape::Sphere:
      return RoundedShape(0.5f, 0.0f);
    case MeshShape::Capsule:
      return RoundedShape(0.5f, 0.5f);
    case MeshShape::Cylinder:
      return Cylinder();
    case MeshShape::Plane:
      return FlatSquare(0.5f);
  }
  return {};
}

}  // namespace platform
