#pragma once
// A link between two points of the navigation mesh that agents cannot walk: a gap to jump,
// a wall to run along. Points are in the object's local space; `area` tells the game how
// to cross it. Each link becomes an off-mesh connection owned by this component.

#include "platform/scene/component.h"

namespace platform {

class NavigationSystem;

class NavMeshLink : public Component {
 public:
  const Vector3& startPoint() const { return start_; }
  const Vector3& endPoint() const { return end_; }
  void SetPoints(const Vector3& start, const Vector3& end);
  int area() const { return area_; }
  // 0..31.
  void SetArea(int area);
  bool bidirectional() const { return bidirectional_; }
  void SetBidirectional(bool bidirectional);
  // How far from the mesh an end point may be and still connect.
  float width() const { return width_; }
  void SetWidth(float width);

  Vector3 worldStart() const;
  Vector3 worldEnd() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  void Changed();

  Vector3 start_{0.0f};
  Vector3 end_{0.0f, 0.0f, 1.0f};
  int area_ = 0;
  bool bidirectional_ = true;
  float width_ = 0.0f;
  NavigationSystem* system_ = nullptr;
};

}  // namespace platform
