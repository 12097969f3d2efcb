#pragma once
// A prop that breaks when hit by anything: its intact look is switched off and its broken
// version (if it has one) switched on, whose pieces then fly apart. There is no broken
// state; every later hit raises OnInteract and repeats the swap.

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/pools/interaction_objects.h"

class BreakableObject : public InteractionObjects, public IDamagable, public IFreeze {
 public:
  BreakableObject() = default;
  // `brokenObject` may be null: the prop then simply disappears.
  BreakableObject(platform::GameObject* object, platform::GameObject* brokenObject)
      : _object(object), _brokenObject(brokenObject) {}

  platform::GameObject* Object() const { return _object.get(); }
  platform::GameObject* BrokenObject() const { return _brokenObject.get(); }

  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;
  void Broke();

 private:
  platform::Ref<platform::GameObject> _object;
  platform::Ref<platform::GameObject> _brokenObject;
};
