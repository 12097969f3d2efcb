#pragma once
// The world's physics system: owns the Bullet dynamics world, keeps it in step with the
// scene's colliders, bodies and joints, runs the fixed step, sweeps fast bodies and
// raises contact and trigger callbacks. Game code normally uses the static `Physics`
// facade and the components; tests and tools may reach the system through
// `world.GetSystem<PhysicsWorld>()`.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "platform/scene/parent_watch.h"
#include "platform/scene/world_system.h"

class btCollisionObject;
class btRigidBody;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace platform {

class World;
class GameObject;
class Transform;
class Collider;
class RigidBody;
class Joint;
class ContactTracker;
class DynamicsWorld;
struct SweepHit;

class PhysicsWorld : public WorldSystem, public ParentWatch {
 public:
  // Seconds a body must stay nearly still before it sleeps.
  static constexpr float kSecondsToSleep = 0.5f;

  SystemPriority priority() const override { return SystemPriority::kPhysics; }
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnFixedStep(float fixedDeltaTime) override;
  // A re-parented object's colliders may belong to another body now, and the bodies below
  // it may have moved up or down the hierarchy.
  void OnParentChanged(GameObject& go) override;

  // One full step: scene to simulation, Bullet step, sweeps, simulation to scene,
  // contact and trigger callbacks.
  void Step(float dt);

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               uint32_t layerMask, bool hitTriggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                       bool hitTriggers);
  // The scene's changes since the last step, as the queries see them (see Physics).
  void SyncPosesForQueries();

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const;

  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int jointCount() const { return static_cast<int>(joints_.size()); }
  btDiscreteDynamicsWorld& bulletWorld();
  // Contacts of pairs Bullet did not touch in a step (both asleep) are taken from the last
  // reading instead of the pair's points; off reads every pair every step (the same
  // callbacks, more work; tests compare the two).
  void SetContactReuse(bool on);
  // The lists of colliders with objects of their own are checked for registry order only
  // after a change that can disturb it; off checks them every step (the same order, more
  // work; tests compare the two).
  void SetOrderCheckSkip(bool on) { orderCheckSkip_ = on; }

  // Brings pending structural changes (new, removed or changed colliders, bodies and
  // joints) into the simulation.
  void Flush();

 private:
  template <class T>
  static void AddToRegistry(std::vector<T*>& list, T* item);
  template <class T>
  static void RemoveFromRegistry(std::vector<T*>& list, T* item);

  friend class Collider;
  friend class RigidBody;
  friend class Joint;
  friend class Physics;
  struct LayerFilter;

  void Register(Collider* c);
  void Unregister(Collider* c);
  void MarkDirty(Collider* c);
  void Register(RigidBody* b);
  void Unregister(RigidBody* b);
  void MarkDirty(RigidBody* b);
  void Register(Joint* j);
  void Unregister(Joint* j);
  void MarkDirty(Joint* j);

  RigidBody* FindBody(const Collider& c) const;
  void ResolveCollider(Collider* c);
  void RemoveOwnObject(Collider* c);
  // Wakes sleeping bodies near `obj` (it moved or is about to go).
  void WakeAround(const btCollisionObject& obj);
  void BuildOwnObject(Collider* c);
  void DetachCollider(Collider* c);
  void RebuildBody(RigidBody* b);
  void ApplyMotionType(RigidBody* b);
  // Moves the compound children of a kinematic body to where their objects are now;
  // true when any moved.
  bool RefreshCompoundChildren(RigidBody* b);
  // Marks the colliders of a moved body whose object was rescaled.
  void CheckScale(RigidBody* b);
  void RemoveBodyJoints(RigidBody* b);
  void RemoveConstraint(Joint* j);
  void BuildJoint(Joint* j);
  // Puts a built joint into Bullet's world while one of its bodies is simulated, and takes
  // it out while both are held.
  void PlaceJoint(Joint* j);
  // Lists (or unlists) a joint that waits for one of its bodies to be simulated.
  void SetWaiting(Joint* j, bool waiting);
  void RefreshWritebackOrder();
  // How many parents an object has.
  static int DepthOf(const Transform& t);
  // Colliders whose parent may differ from the one they were resolved under: registered
  // since, or re-parented since. (Every collider whose parent differs is on the list.)
  void AddParentSuspect(Collider* c);
  void DropParentSuspect(Collider* c);
  // Marks the suspects whose parent differs, in registry order, and forgets the others.
  void MarkReparented();
  // Puts a collider on the list its state calls for: own object alone (scenery, static
  // triggers), own object riding on a body (triggers on bodies), or neither.
  void Classify(Collider* c);
  // Into moved_: the colliders of `list` (and `more`) whose objects moved since they were
  // synced, in registry order (the order a walk over every collider meets them in).
  void CollectMoved(std::vector<Collider*>& list, std::vector<Collider*>* more = nullptr);
  // `checkedAt` is the order change count the list was last found (or put) in order at.
  void KeepInRegistryOrder(std::vector<Collider*>& list, uint64_t& checkedAt);
  static bool ByRegistry(const Collider* x, const Collider* y);
  void UpdateObjectInfo(btCollisionObject& obj, int layer, int motion, bool trigger) const;

  void SyncBeforeStep(float dt);
  // A held (kinematic) body sleeps while it stands still and wakes when it moves.
  static void SetKinematicAwake(btRigidBody& body, bool awake);
  void SweepContinuousBodies();
  void WriteBack();
  // Copies changed object layers into the simulation's filter bits.
  void SyncLayers();

  World& world_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> layerMatrix_{};

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> dynamics_;
  std::unique_ptr<LayerFilter> filter_;

  std::vector<Collider*> colliders_;
  std::vector<Collider*> standing_;  // own objects, not on a body
  std::vector<Collider*> riding_;    // own objects on a body
  // Bumped by every change that can put standing_ or riding_ out of registry order: a
  // collider joining or leaving either list, or a collider's registry place changing.
  uint64_t colliderOrderChanges_ = 0;
  uint64_t standingCheckedAt_ = ~uint64_t{0};
  uint64_t ridingCheckedAt_ = ~uint64_t{0};
  bool orderCheckSkip_ = true;
  std::vector<Collider*> moved_;
  std::vector<Collider*> parentSuspects_;
  std::vector<Collider*> leaving_;
  std::vector<RigidBody*> bodiesBelow_;
  std::vector<RigidBody*> bodies_;
  std::vector<Joint*> joints_;
  std::vector<Joint*> waitingJoints_;
  std::vector<RigidBody*> writebackOrder_;
  std::vector<RigidBody*> continuous_;
  std::vector<Ref<Collider>> dirtyColliders_;
  std::vector<Ref<Collider>> flushColliders_;
  std::vector<Ref<RigidBody>> flushBodies_;
  std::vector<Ref<Joint>> flushJoints_;
  bool flushing_ = false;
  std::vector<Ref<RigidBody>> dirtyBodies_;
  std::vector<Ref<Joint>> dirtyJoints_;
  std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
  bool structureDirty_ = false;
  bool orderDirty_ = true;
  int64_t querySyncFrame_ = -1;
  uint64_t syncedLayerChanges_ = 0;
  uint64_t syncedParentChanges_ = ~uint64_t{0};

  std::unique_ptr<ContactTracker> contacts_;
  std::vector<SweepHit> sweepHits_;
};

}  // namespace platform
