#pragma once
// A link between two points of the navmesh that agents cross without walking the
// surface (a jump over a gap, a run along a wall). It becomes an off-mesh connection of
// the next navmesh build; agents on it report this component as the link's owner.

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {

class NavMeshLink : public Component {
 public:
  NavMeshLink() = default;
  NavMeshLink(const Vector3& start, const Vector3& end, int area, bool bidirectional = true);

  // End points, in the object's local space unless worldSpace is set.
  const Vector3& startPoint() const { return start_; }
  const Vector3& endPoint() const { return end_; }
  void SetStartPoint(const Vector3& p);
  void SetEndPoint(const Vector3& p);
  void SetPoints(const Vector3& start, const Vector3& end);
  bool worldSpace() const { return worldSpace_; }
  void SetWorldSpace(bool worldSpace);
  Vector3 worldStartPoint() const;
  Vector3 worldEndPoint() const;

  // Area type 0..62 (the game: 2 jump, 3 and 4 wall runs).
  int area() const { return area_; }
  void SetArea(int area);
  bool bidirectional() const { return bidirectional_; }
  void SetBidirectional(bool bidirectional);
  // Either end attaches to ground within half the width (0: a bit more than the agent
  // radius, enough to reach the border eroded by the agent radius).
  float width() const { return width_; }
  void SetWidth(float width);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();

  Vector3 start_{0.0f};
  Vector3 end_{0.0f, 0.0f, 1.0f};
  bool worldSpace_ = false;
  int area_ = 0;
  bool bidirectional_ = true;
  float width_ = 0.0f;
};

}  // namespace platform
