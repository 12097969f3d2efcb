#pragma once
// Demo scenes of the shooting range: `range` shows the archer from the third-person view
// at the near end of a walled meadow, facing gunmen and enemy archers among the range's
// props; `range-aim` is the same range mid-aim, in first person with the bow drawn.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildRangeScene(platform::World& world, platform::Scene& scene);
void BuildRangeAimScene(platform::World& world, platform::Scene& scene);

}  // namespace content
