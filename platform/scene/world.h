#pragma once
// The running game world: loaded scenes and their objects, the frame loop, the clock,
// the random source, input, the preference store, routines and the subsystems.
// One world is current at a time (the most recently constructed one that still lives);
// static conveniences such as Time, Random::Shared and Destroy reach it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/events/event.h"
#include "platform/input/input.h"
#include "platform/routines/routine_scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/parent_watch.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/scene/world_system.h"
#include "platform/storage/preference_store.h"

namespace platform {

struct WorldOptions {
  uint64_t seed = 1;
  // Where prefs.json lives; empty keeps the store in memory only.
  std::filesystem::path dataDir;
  float fixedDeltaTime = 0.02f;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// Builds the contents of a scene; objects it creates belong to the scene being loaded.
using SceneBuilder = std::function<void(World&, Scene&)>;
// Turns a scene path that has no registered builder (a level file) into a builder.
// Returns an empty builder and fills `error` when the path cannot be loaded; it must
// check everything before returning, so a bad file never half-loads.
using SceneFileLoader = std::function<SceneBuilder(const std::string& path, std::string& error)>;

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();

  // --- objects -------------------------------------------------------------------------
  // A new object in the scene being built (or the active scene), under `parent` if given.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  // Deferred to the end of the frame (or after `delaySeconds` of game time). Children go
  // with their parent. Handles read as null once it has happened.
  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component);
  // Destroys at once (tests and tools; never from inside a callback of the object).
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);

  // First active component of type T in the loaded scenes (scene order, then depth first).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // First active object with this name.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Visits every root object of the loaded scenes, the kept-across-loads scene last.
  template <class Fn>
  void ForEachRoot(Fn&& fn) const;
  int objectCount() const { return static_cast<int>(objects_.size()); }

  // --- scenes --------------------------------------------------------------------------
  void RegisterScene(int buildIndex, std::string path, SceneBuilder builder);
  // A scene reachable by name or path only (demo and test scenes).
  void RegisterScene(std::string path, SceneBuilder builder);
  void SetSceneFileLoader(SceneFileLoader loader) { fileLoader_ = std::move(loader); }
  bool HasScene(std::string_view pathOrName) const;
  int sceneCountInBuildSettings() const;
  // Replaces every loaded object except those kept across loads; completes at the end of
  // the frame. Returns false (logged) when the scene is unknown.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& pathOrName);
  // Loads now (before the first frame, tests, tools). Returns false when it failed.
  bool LoadSceneImmediate(const std::string& pathOrName);
  bool LoadSceneImmediate(int buildIndex);
  bool loadPending() const { return pendingLoad_ != nullptr; }
  Scene* activeScene() const { return active_; }
  // The scene of objects kept across loads.
  Scene& persistentScene() const { return *persistent_; }
  Event<Scene&> sceneLoaded;

  // --- frame loop ----------------------------------------------------------------------
  // Runs one frame of `deltaTime` seconds (clamped to the maximum delta).
  void Frame(float deltaTime);
  // Runs `frames` frames of exactly `deltaTime` each (the headless driver).
  void RunFrames(int frames, float deltaTime = 1.0f / 60.0f);
  void SetInputDriver(InputDriver* driver) { inputDriver_ = driver; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Where the clock's real time comes from (seconds, never decreasing); unset, it is the
  // sum of the frame times handed to Frame.
  void SetRealtimeSource(std::function<double()> source) { realtimeSource_ = std::move(source); }
  // Called before the process ends: saves unsaved preferences.
  void Shutdown();
  bool quitRequested() const { return quitRequested_; }
  void Quit() { quitRequested_ = true; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  PreferenceStore& prefs() { return prefs_; }
  RoutineScheduler& routines() { return routines_; }

  // The system of type T, made on first use with `T(World&)`.
  template <class T>
  T& GetSystem();
  template <class T>
  T* FindSystem() const;

  // Counters for the developer overlay.
  int activeRoutineCount() const { return routines_.activeCount(); }
  int componentCount() const;

  // Counts layer changes of objects, so that systems keeping a copy of layers (physics)
  // can tell cheaply whether any changed.
  uint64_t layerChanges() const { return layerChanges_; }
  // Counts changes of parents (an object made under a parent counts as one), so that
  // systems that follow the hierarchy can tell cheaply whether anything moved in it.
  uint64_t parentChanges() const { return parentChanges_; }
  // Watches live until removed; a watch removes itself before it goes.
  void AddParentWatch(ParentWatch* watch);
  void RemoveParentWatch(ParentWatch* watch);

  // Creation of components is deferred while > 0 (prefab and scene builds).
  bool creationDeferred() const { return deferCreation_ > 0; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct SceneEntry {
    int buildIndex;
    std::string path;
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    std::string path;
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };

  const SceneEntry* FindScene(std::string_view pathOrName) const;
  const SceneEntry* FindScene(int buildIndex) const;
  std::unique_ptr<PendingLoad> PrepareLoad(const std::string& pathOrName, int buildIndex);
  void CompleteLoad(std::unique_ptr<PendingLoad> load);
  void FixedStep();
  void RunStarts();
  void RunUpdates();
  template <void (Component::*Phase)()>
  void WalkPhase(const std::vector<Component*>& list);
  void RunLateUpdates();
  void ProcessDestroys();
  void DestroyNow(GameObject* object);
  void FinalizeComponent(Component* c);
  void DestroyComponentNow(Component* component);
  void EnableComponent(Component* c);
  void JoinPhases(Component* c);
  void DisableComponent(Component* c);
  void CompactPhases();
  void RemoveObjectRecord(GameObject* object);
  Scene* TargetScene();
  template <class Pred>
  GameObject* FindFirstActive(Pred pred) const;
  GameObject* InstantiatePlaced(const Prefab& prefab, Transform* parent, const Vector3* position,
                                const Quaternion* rotation);
  WorldSystem* AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
  // Each system type gets a number at its first lookup in the process, and each world keeps
  // its systems by those numbers too: lookups made every frame or every pooled spawn cost
  // an index rather than hashing the type's name.
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  WorldSystem* InSlot(size_t slot) const {
    return slot < systemSlots_.size() ? systemSlots_[slot] : nullptr;
  }
  void RememberSlot(size_t slot, WorldSystem* system) const;
  // Calls `hook` on every system in priority order. Systems made meanwhile (say, the
  // first ray cast of a run from a tween's callback) join after the walk, so the list
  // never shifts under it.
  template <class Hook>
  void ForEachSystem(Hook&& hook);
  void JoinPendingSystems();

  WorldOptions options_;
  World* previous_;
  Clock clock_;
  double fixedAccumulator_ = 0.0;
  Random random_;
  Input input_;
  InputDriver* inputDriver_ = nullptr;
  PreferenceStore prefs_;
  RoutineScheduler routines_;
  int targetFrameRate_ = 60;
  std::function<double()> realtimeSource_;
  bool quitRequested_ = false;
  bool shutDown_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<SceneEntry> registry_;
  SceneFileLoader fileLoader_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes, in load order
  std::unique_ptr<Scene> persistentOwner_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  std::unique_ptr<PendingLoad> pendingLoad_;
  int deferCreation_ = 0;
  uint64_t layerChanges_ = 0;
  uint64_t parentChanges_ = 0;
  // Counts local rotations with a NaN or an infinity ever given to a transform here.
  uint64_t nonFiniteTurns_ = 0;
  std::vector<ParentWatch*> parentWatches_;

  // Per-phase component lists; removed entries are nulled and compacted after the phase.
  std::vector<Component*> updateList_;
  std::vector<Component*> lateList_;
  std::vector<Component*> fixedList_;
  std::vector<Component*> startList_;
  bool phasesNeedCompaction_ = false;
  bool walkingPhases_ = false;
  std::vector<Component*> pendingJoins_;

  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;
  std::vector<WorldSystem*> pendingSystems_;
  mutable std::vector<WorldSystem*> systemSlots_;  // by SystemSlot<T>(); null where not looked up
  int walkingSystems_ = 0;
};

// --- conveniences for game code ---------------------------------------------------------
inline void Destroy(GameObject* object, float delaySeconds = 0.0f) {
  if (object) World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component* component) {
  if (component) World::Current().Destroy(component);
}
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  return World::Current().Instantiate(prefab, parent);
}
inline GameObject* Instantiate(const Prefab& prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
  return World::Current().Instantiate(prefab, position, rotation, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

// --- template members -------------------------------------------------------------------
template <class Fn>
void World::ForEachRoot(Fn&& fn) const {
  for (const auto& scene : scenes_) {
    for (GameObject* root : scene->roots_)
      fn(*root);
  }
  for (GameObject* root : persistent_->roots_)
    fn(*root);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  auto visit = [&](const GameObject& go) {
    if (go.destroyRequested()) return true;
    for (const auto& c : go.components()) {
      if (c->destroyed_ || c->destroyRequested_) continue;
      if (!includeInactive && !c->enabled()) continue;
      if (auto* t = ComponentCast<T>(c.get())) {
        found = t;
        return false;
      }
    }
    return true;
  };
  for (const auto& scene : scenes_) {
    for (GameObject* root : scene->roots_) {
      if (!root->VisitDepthFirst(includeInactive, visit)) return found;
    }
  }
  for (GameObject* root : persistent_->roots_) {
    if (!root->VisitDepthFirst(includeInactive, visit)) return found;
  }
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachRoot([&](const GameObject& root) {
    root.VisitDepthFirst(includeInactive, [&](const GameObject& go) {
      if (go.destroyRequested()) return true;
      for (const auto& c : go.components()) {
        if (c->destroyed_ || c->destroyRequested_) continue;
        if (!includeInactive && !c->enabled()) continue;
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
      }
      return true;
    });
  });
  return out;
}

template <class T>
T& World::GetSystem() {
  const size_t slot = SystemSlot<T>();
  if (WorldSystem* known = InSlot(slot)) return static_cast<T&>(*known);
  auto it = systems_.find(std::type_index(typeid(T)));
  WorldSystem* system = it != systems_.end()
                            ? it->second.get()
                            : AddSystem(std::type_index(typeid(T)), std::make_unique<T>(*this));
  RememberSlot(slot, system);
  return static_cast<T&>(*system);
}

template <class T>
T* World::FindSystem() const {
  // Systems are only ever made by GetSystem, which remembers each in its slot at once: an
  // empty slot means there is none (a look-up for a system the level never made, such as
  // a boss roster, is asked every frame).
  return static_cast<T*>(InSlot(SystemSlot<T>()));
}

}  // namespace platform
