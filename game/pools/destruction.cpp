/*
 * Gives each listed piece one explosion push at the start, passing over those that are null or
 * already destroyed.
 */
#include "game/pools/destruction.h"

#include "platform/scene/world.h"

Destruction::Destruction(std::vector<platform::RigidBody*> objectParts, const Settings& settings)
    : _force(settings.force), _radius(settings.radius), randomDirection(settings.randomDirection) {
  _objectParts.reserve(objectParts.size());
  for (platform::RigidBody* part : objectParts)
    _objectParts.emplace_back(part);
}

void Destruction::Start() {
  const platform::Vector3 own = transform().position();
  for (const platform::Ref<platform::RigidBody>& ref : _objectParts) {
    platform::RigidBody* part = ref.get();
    if (!part) continue;
    platform::Vector3 centre = own;
    // Offsets are drawn anew for each piece: from (2, 0, 5), draws of 0.5 and -0.5 put the centre
    // at (2.5, -0.5, 5).
    if (randomDirection) {
      const float a = world().random().Range(-1.0f, 1.0f);
      const float b = world().random().Range(-1.0f, 1.0f);
      centre += platform::Vector3(a, b, 0.0f);
    }
    part->AddExplosionForce(_force, centre, _radius, 0.0f, platform::ForceMode::Force);
  }
}
